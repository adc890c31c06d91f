#include "driver/gfxdx9shaders.h"

#include <vector>

namespace {

// The tokens of shader code.
namespace Dx9Shader {
constexpr DWORD Version20 = 0xFFFF0200, End = 0x0000FFFF;
// Instructions: the opcode and, in bits 24 to 27, the count of tokens that follow.
constexpr DWORD Declare = 0x0200001F, Sample = 0x03000042, Multiply = 0x03000005, Move = 0x02000001;
// The usage token of a declaration: a texture coordinate or colour input, or a 2D sampler.
constexpr DWORD Input = 0x80000000, Sampler2d = 0x90000000;
// Register types.
constexpr DWORD Temporary = 0, Colour = 1, TextureCoordinate = 3, ColourOutput = 8,
                SamplerRegister = 10;

// A register token: its type in bits 28 to 30 and 11 to 12, its number in bits 0 to 10, and
// all four channels written (a destination) or read in order (a source).
constexpr DWORD Register(DWORD type, DWORD number) {
    return 0x80000000 | (type & 7) << 28 | (type & 0x18) << 8 | number;
}
constexpr DWORD Destination(DWORD type, DWORD number) { return Register(type, number) | 0xF0000; }
constexpr DWORD Source(DWORD type, DWORD number) { return Register(type, number) | 0xE40000; }
}  // namespace Dx9Shader

// The code of the shader of a texturing state and an overlay stage state.
std::vector<DWORD> Dx9ShaderCode(bool textured, bool overlay) {
    using namespace Dx9Shader;
    std::vector<DWORD> code = {Version20, Declare, Input, Destination(Colour, 0)};
    const auto declareStage = [&](DWORD stage) {
        code.insert(code.end(), {Declare, Input, Destination(TextureCoordinate, stage), Declare,
                                 Sampler2d, Destination(SamplerRegister, stage)});
    };
    if (textured) declareStage(0);
    if (overlay) declareStage(1);
    if (textured) {  // r0 = texture 0 * colour
        code.insert(code.end(), {Sample, Destination(Temporary, 0), Source(TextureCoordinate, 0),
                                 Source(SamplerRegister, 0), Multiply, Destination(Temporary, 0),
                                 Source(Temporary, 0), Source(Colour, 0)});
    } else {  // r0 = colour
        code.insert(code.end(), {Move, Destination(Temporary, 0), Source(Colour, 0)});
    }
    if (overlay) {  // r0 *= texture 1
        code.insert(code.end(), {Sample, Destination(Temporary, 1), Source(TextureCoordinate, 1),
                                 Source(SamplerRegister, 1), Multiply, Destination(Temporary, 0),
                                 Source(Temporary, 0), Source(Temporary, 1)});
    }
    code.insert(code.end(), {Move, Destination(ColourOutput, 0), Source(Temporary, 0), End});
    return code;
}

}  // namespace

void Dx9PixelShaders::Create(IDirect3DDevice9* device) {
    for (int textured = 0; textured < 2; ++textured) {
        for (int overlay = 0; overlay < 2; ++overlay) {
            const std::vector<DWORD> code = Dx9ShaderCode(textured, overlay);
            IDirect3DPixelShader9*& shader = shaders[textured][overlay];
            if (FAILED(device->CreatePixelShader(code.data(), &shader))) {
                shader = nullptr;
                Release();
                return;
            }
        }
    }
}

void Dx9PixelShaders::Release() {
    for (auto& byOverlay : shaders) {
        for (IDirect3DPixelShader9*& shader : byOverlay) {
            if (shader) shader->Release();
            shader = nullptr;
        }
    }
}
