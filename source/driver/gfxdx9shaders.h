// The Direct3D 9 driver's pixel shaders (model 2.0): each computes what the texture stages are
// set to compute, the texture (or nothing) times the vertex colour, times the overlay's texture on
// stage 1. Wine's stand-in for the fixed-function stages adds the specular colour to every pixel
// as well, which costs a software rasterizer a sixth of a frame.
#pragma once

#include <d3d9.h>

// The four shaders, one for each texturing state and overlay stage state, written in the
// published token format of shader code.
class Dx9PixelShaders {
public:
    // Makes the four on the device; where one cannot be made, none is kept.
    void Create(IDirect3DDevice9* device);
    void Release();
    // The shader of the stages' state; null where there are none.
    IDirect3DPixelShader9* Of(bool textured, bool overlay) const {
        return shaders[textured][overlay];
    }

private:
    IDirect3DPixelShader9* shaders[2][2] = {};
};
