// Built against the C form of the Direct3D 9 interfaces, whose method tables have named members.
#define CINTERFACE
#include "drivercalls.h"

#include <windows.h>

#include <GL/gl.h>
#include <d3d9.h>

#include <cstring>

namespace DriverCalls {

namespace {

Counts counts = {};

// A stand-in for an entry point that counts each call into `field` and calls the real one. Each
// stand-in has a tag of its own, so that entry points of one type keep apart.
template <int tag, class Return, class... Args>
struct Counter {
    static Return(WINAPI* real)(Args...);
    static long Counts::*field;
    static Return WINAPI Call(Args... args) {
        ++(counts.*field);
        return real(args...);
    }
};

template <int tag, class Return, class... Args>
Return(WINAPI* Counter<tag, Return, Args...>::real)(Args...) = nullptr;
template <int tag, class Return, class... Args>
long Counts::*Counter<tag, Return, Args...>::field = nullptr;

// Puts the counting stand-in into an entry point's slot.
template <int tag, class Return, class... Args>
void Count(Return(WINAPI*& slot)(Args...), long Counts::*field) {
    using Stand = Counter<tag, Return, Args...>;
    Stand::real = slot;
    Stand::field = field;
    slot = Stand::Call;
}

// The import-address slot through which this program calls `function` of opengl32.dll.
ULONG_PTR* ImportSlot(const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name; ++library) {
        if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "opengl32.dll") != 0) {
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return &slots->u1.Function;
            }
        }
    }
    return nullptr;
}

// Counts the calls of an import of opengl32.dll; an entry point the program does not import, it
// never calls.
template <int tag, class Fn>
void CountImport(const char* function, Fn, long Counts::*field) {
    ULONG_PTR* slot = ImportSlot(function);
    if (!slot) return;
    DWORD protection;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    Fn entry = reinterpret_cast<Fn>(*slot);
    Count<tag>(entry, field);
    *slot = reinterpret_cast<ULONG_PTR>(entry);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

#define COUNT_IMPORT(function, field) CountImport<__LINE__>(#function, &function, &Counts::field)
#define COUNT_METHOD(method, field) Count<__LINE__>(table->method, &Counts::field)

}  // namespace

void CountOpenGl() {
    static bool counting = false;
    if (counting) return;
    counting = true;
    COUNT_IMPORT(glBegin, drawCalls);
    COUNT_IMPORT(glDrawArrays, drawCalls);
    COUNT_IMPORT(glBindTexture, textureBinds);
    COUNT_IMPORT(glEnable, stateChanges);
    COUNT_IMPORT(glDisable, stateChanges);
    COUNT_IMPORT(glClipPlane, stateChanges);
    COUNT_IMPORT(glBlendFunc, stateChanges);
    COUNT_IMPORT(glTexEnvi, stateChanges);
    COUNT_IMPORT(glLoadIdentity, stateChanges);
    COUNT_IMPORT(glLoadMatrixf, stateChanges);
}

void CountDirect3D9(void* device) {
    static bool counting = false;
    if (counting) return;
    counting = true;
    auto* table = const_cast<IDirect3DDevice9Vtbl*>(static_cast<IDirect3DDevice9*>(device)->lpVtbl);
    DWORD protection;
    VirtualProtect(table, sizeof *table, PAGE_READWRITE, &protection);
    COUNT_METHOD(DrawPrimitive, drawCalls);
    COUNT_METHOD(DrawPrimitiveUP, drawCalls);
    COUNT_METHOD(DrawIndexedPrimitive, drawCalls);
    COUNT_METHOD(DrawIndexedPrimitiveUP, drawCalls);
    COUNT_METHOD(SetTexture, textureBinds);
    COUNT_METHOD(SetRenderState, stateChanges);
    COUNT_METHOD(SetTextureStageState, stateChanges);
    COUNT_METHOD(SetSamplerState, stateChanges);
    COUNT_METHOD(SetClipPlane, stateChanges);
    COUNT_METHOD(SetTransform, stateChanges);
    COUNT_METHOD(SetFVF, stateChanges);
    VirtualProtect(table, sizeof *table, protection, &protection);
}

Counts Take() {
    const Counts taken = counts;
    counts = {};
    return taken;
}

}  // namespace DriverCalls
