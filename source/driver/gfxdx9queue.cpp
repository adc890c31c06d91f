// The Direct3D 9 driver's draw queue: quads and lines gathered in runs that share a texture, a
// primitive type, the blending and the clip, ended runs kept pending and drawn together from the
// dynamic vertex buffer (from user memory without one) with the state each needs set only where
// it changes; and the drawing sets of slots that queue them.
#include "driver/gfxdx9.h"

#include <algorithm>
#include <cstring>

namespace {

// A quad is queued as its four corners, drawn as two triangles through the quad index list,
// the same for every quad: corners 0, 1, 2 and 0, 2, 3 of the quad whose corners start at 4 q.
struct Dx9QuadIndices {
    uint16_t indices[6 * Dx9BufferQuads];
    Dx9QuadIndices() {
        for (UINT q = 0; q < Dx9BufferQuads; ++q) {
            const uint16_t corner = uint16_t(4 * q);
            const uint16_t quad[6] = {corner, uint16_t(corner + 1), uint16_t(corner + 2),
                                      corner, uint16_t(corner + 2), uint16_t(corner + 3)};
            std::copy(quad, quad + 6, indices + 6 * q);
        }
    }
};
const Dx9QuadIndices dx9QuadIndices;

// --- the device's state, set where it changes ---

// Point-filtered textures read the white border outside, where the device can: untextured
// shapes then join their runs. Inside the texture they read the same as clamped.
bool Dx9Bordered(bool linear) { return !linear && dx9.borderAddress; }

void Dx9BindTexture(IDirect3DBaseTexture9* texture, bool linear) {
    if (texture != dx9.boundTexture) {
        dx9.device->SetTexture(0, texture);
        dx9.boundTexture = texture;
    }
    if (linear != dx9.linear) Dx9SetFilter(linear);
}

// Untextured shapes take the vertex colour alone instead of binding a texture of their own,
// so a fill between two quads of one texture costs no texture change.
void Dx9Texturing(bool on) {
    if (on == dx9.texturing) return;
    const DWORD operation = on ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
    dx9.device->SetTextureStageState(0, D3DTSS_COLOROP, operation);
    dx9.device->SetTextureStageState(0, D3DTSS_ALPHAOP, operation);
    dx9.texturing = on;
    Dx9SetPixelShader();
}

void Dx9SetCut(const GfxCut& cut) {
    if (cut == dx9.cut) return;
    if (cut.on) {
        const GfxClipRect& r = cut.rect;
        const float planes[4][4] = {
            {1, 0, 0, -r.x0}, {0, 1, 0, -r.y0}, {-1, 0, 0, r.x1}, {0, -1, 0, r.y1}};
        for (DWORD i = 0; i < 4; ++i) dx9.device->SetClipPlane(i, planes[i]);
    }
    if (cut.on != dx9.cut.on) dx9.device->SetRenderState(D3DRS_CLIPPLANEENABLE, cut.on ? 0xF : 0);
    dx9.cut = cut;
}

void Dx9SetBlending(D3DBLEND source, D3DBLEND destination, D3DBLEND sourceAlpha,
                    D3DBLEND destinationAlpha, D3DBLENDOP operation) {
    IDirect3DDevice9* device = dx9.device;
    device->SetRenderState(D3DRS_SRCBLEND, source);
    device->SetRenderState(D3DRS_DESTBLEND, destination);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, sourceAlpha);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, destinationAlpha);
    device->SetRenderState(D3DRS_BLENDOP, operation);
    device->SetRenderState(D3DRS_BLENDOPALPHA, operation);
}

void Dx9SetMinimumBlending(bool on) {
    if (on == dx9.minimum) return;
    dx9.minimum = on;
    if (on) Dx9SetBlending(D3DBLEND_ONE, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MIN);
    else Dx9SetNormalBlending();
}

// --- the queue ---

// Copies the pending runs' vertices into the dynamic vertex buffer after what it holds, or from
// its start when they do not fit; answers the index of their first vertex there, or -1 when the
// buffer cannot be locked.
int64_t Dx9FillVertexBuffer() {
    const UINT count = UINT(dx9.pendingVertices.size());
    DWORD lockFlags = D3DLOCK_NOOVERWRITE;
    if (dx9.bufferUsed + count > Dx9BufferVertices) {
        dx9.bufferUsed = 0;
        lockFlags = D3DLOCK_DISCARD;
    }
    void* memory = nullptr;
    if (FAILED(dx9.vertexBuffer->Lock(dx9.bufferUsed * sizeof(Dx9Vertex), count * sizeof(Dx9Vertex),
                                      &memory, lockFlags))) {
        return -1;
    }
    std::memcpy(memory, dx9.pendingVertices.data(), count * sizeof(Dx9Vertex));
    dx9.vertexBuffer->Unlock();
    const UINT first = dx9.bufferUsed;
    dx9.bufferUsed += count;
    return first;
}

// Draws the pending runs, one call each, setting only the state that differs from the run
// before. Without a vertex buffer they are drawn from user memory; when it cannot be locked,
// nothing is drawn, as when a draw call fails.
void Dx9DrawPending() {
    if (dx9.pendingRuns.empty()) return;
    const int64_t first = dx9.vertexBuffer ? Dx9FillVertexBuffer() : 0;
    for (const Dx9Run& pending : dx9.pendingRuns) {
        if (first < 0) break;
        const auto& run = pending.run;
        Dx9SetCut(run.clip);
        Dx9SetMinimumBlending(run.minimum);
        Dx9Texturing(run.texture != nullptr);
        if (run.texture) Dx9BindTexture(run.texture, run.linear);
        const Dx9Vertex* vertices = dx9.pendingVertices.data() + pending.first;
        if (run.lines) {
            const UINT lines = pending.count / 2;
            if (dx9.vertexBuffer) {
                dx9.device->DrawPrimitive(D3DPT_LINELIST, UINT(first) + pending.first, lines);
            } else {
                dx9.device->DrawPrimitiveUP(D3DPT_LINELIST, lines, vertices, sizeof(Dx9Vertex));
            }
            continue;
        }
        const UINT triangles = pending.count / 2;
        if (dx9.vertexBuffer) {
            dx9.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, INT(first + pending.first), 0,
                                             pending.count, 0, triangles);
        } else {
            dx9.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, pending.count, triangles,
                                               dx9QuadIndices.indices, D3DFMT_INDEX16, vertices,
                                               sizeof(Dx9Vertex));
        }
    }
    dx9.pendingRuns.clear();
    dx9.pendingVertices.clear();
}

// Ends the queued run: it waits among the pending runs, which are drawn together so that the
// vertex buffer is locked once for many runs rather than once a run.
void Dx9EndRun() {
    auto& batch = dx9.batch;
    if (batch.vertices.empty()) return;
    if (dx9.skipFrame) {  // the device is lost: the frame draws nothing
        batch.vertices.clear();
        return;
    }
    const UINT count = UINT(batch.vertices.size());
    if (dx9.pendingVertices.size() + count > Dx9BufferVertices) Dx9DrawPending();
    dx9.pendingRuns.push_back({batch.run, UINT(dx9.pendingVertices.size()), count});
    dx9.pendingVertices.insert(dx9.pendingVertices.end(), batch.vertices.begin(),
                               batch.vertices.end());
    batch.vertices.clear();
}

// Queues a shape, ending the queued run first when the shape cannot join it or the run would
// not fit the vertex buffer.
void Dx9Queue(const Dx9Vertex* vertices, int count, bool textured, bool lines) {
    if (!dx9.batch.Joins(textured, lines) ||
        dx9.batch.vertices.size() + size_t(count) > Dx9BufferVertices) {
        Dx9EndRun();
    }
    dx9.batch.Add(vertices, count, textured, lines);
}

// --- drawing sets ---

// What binding and blending are alike in every way of drawing.
struct Dx9Binds {
    using Target = Dx9Target;

    static void BindTarget(const Dx9Target* object, uint32_t flags) {
        Next(object->texture, flags & GfxFlagLinear);
    }

    static const Dx9Image* BindImage(GfxImage* image) {
        const Dx9Image* object = Dx9ImageTexture(image);
        if (object) Next(object->texture, image->flags & GfxFlagLinear);
        return object;
    }

    static void MinimumBlending(bool on) { dx9.batch.next.minimum = on; }

private:
    // The texture of the next textured shapes; the queued run is ended first when they cannot
    // join it. The texture is bound when their run is drawn.
    static void Next(IDirect3DBaseTexture9* texture, bool linear) {
        auto& next = dx9.batch.next;
        next.texture = texture;
        next.linear = linear;
        next.bordered = Dx9Bordered(linear);
        if (!dx9.batch.Joins(true, false)) Dx9EndRun();
    }
};

// The primitives of one way: plain, with the overlay as the second texture stage, or with the
// overlay sampled on the processor into the vertex colours. Untextured shapes point their
// texture coordinates outside the texture (GfxBatch).
template <GfxWay way>
struct Dx9Primitives : Dx9Binds {
    // The fan of four corners, drawn as two triangles through the quad index list.
    static void Quad(const GfxQuad& quad) {
        Dx9Vertex corners[4];
        GFX_QuadCorners(quad, corners, Vertex);
        Dx9Queue(corners, 4, quad.textured, false);
    }

    // Through the pixel centres of its ends; the end pixel itself is not drawn.
    static void Line(float x0, float y0, float x1, float y1, uint32_t colour0, uint32_t colour1) {
        const Dx9Vertex ends[2] = {
            Vertex(x0 + 0.5f, y0 + 0.5f, colour0, GfxOutsideTexture, GfxOutsideTexture),
            Vertex(x1 + 0.5f, y1 + 0.5f, colour1, GfxOutsideTexture, GfxOutsideTexture)};
        Dx9Queue(ends, 2, false, true);
    }

private:
    static Dx9Vertex Vertex(float x, float y, uint32_t colour, float u, float v) {
        return {x, y, 0, GFX_VertexColour<way>(colour, x, y), u, v, x, y};
    }
};

}  // namespace

void Dx9SetFilter(bool linear) {
    dx9.linear = linear;
    const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    const DWORD address = Dx9Bordered(linear) ? D3DTADDRESS_BORDER : D3DTADDRESS_CLAMP;
    dx9.device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    dx9.device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    dx9.device->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
    dx9.device->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
}

// The pixel shader of the stages' state, where there are shaders.
void Dx9SetPixelShader() {
    IDirect3DPixelShader9* shader = dx9.shaders.Of(dx9.texturing, dx9.overlayStageOn);
    if (shader == dx9.shader) return;
    dx9.device->SetPixelShader(shader);
    dx9.shader = shader;
}

// Source alpha over one minus source alpha; the alpha channel adds the source's alpha.
void Dx9SetNormalBlending() {
    Dx9SetBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA,
                   D3DBLENDOP_ADD);
}

void Dx9Flush() {
    Dx9EndRun();
    Dx9DrawPending();
}

void Dx9Forget(IDirect3DBaseTexture9* texture) {
    Dx9Flush();
    if (dx9.boundTexture == texture) {
        dx9.device->SetTexture(0, nullptr);
        dx9.boundTexture = nullptr;
    }
    if (dx9.overlayTexture == texture) {
        dx9.device->SetTexture(1, nullptr);
        dx9.overlayTexture = nullptr;
    }
}

void Dx9CreateIndexBuffer() {
    const UINT bytes = sizeof dx9QuadIndices.indices;
    void* memory = nullptr;
    if (FAILED(dx9.device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                             D3DPOOL_MANAGED, &dx9.indexBuffer, nullptr))) {
        dx9.indexBuffer = nullptr;
        return;
    }
    if (FAILED(dx9.indexBuffer->Lock(0, bytes, &memory, 0))) {
        Dx9Release(dx9.indexBuffer);
        return;
    }
    std::memcpy(memory, dx9QuadIndices.indices, bytes);
    dx9.indexBuffer->Unlock();
}

void Dx9CreateVertexBuffer() {
    dx9.bufferUsed = 0;
    if (!dx9.indexBuffer) return;
    if (FAILED(dx9.device->CreateVertexBuffer(
            Dx9BufferVertices * sizeof(Dx9Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
            Dx9VertexFormat, D3DPOOL_DEFAULT, &dx9.vertexBuffer, nullptr))) {
        dx9.vertexBuffer = nullptr;
        return;
    }
    dx9.device->SetStreamSource(0, dx9.vertexBuffer, 0, sizeof(Dx9Vertex));
    dx9.device->SetIndices(dx9.indexBuffer);
}

void Dx9InstallSlots(GfxWay way) { GFX_InstallSlots<Dx9Primitives>(way); }
