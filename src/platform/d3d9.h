/*
 * Declares the Direct3D 9 types, constants and abstract interfaces that the game's renderer calls.
 * Direct3DCreate9 yields an IDirect3D9, which reports adapters, modes and caps and makes an
 * IDirect3DDevice9 through CreateDevice. The device then creates textures, depth surfaces, vertex
 * and index buffers, vertex declarations and queries, all counted through IUnknown's AddRef and
 * Release. A draw needs a vertex declaration, stream sources and an index buffer set on the device
 * before DrawIndexedPrimitive. Every value the game stores, compares or passes goes through the
 * enums and flag constants below.
 */
#pragma once

// Our stand-in for the Direct3D 9 interface the game draws with: the Direct3D
// object, the device, textures, surfaces, buffers and vertex declarations.
// Interfaces are abstract classes with reference counting (AddRef/Release);
// names and numeric values are the ones the game code is written against.
// The implementation (d3d9/*.cpp) runs on OpenGL 3.3 core in the SDL window.

#include <cstdint>

#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/win32.h"

using D3DCOLOR = DWORD;

// Packs four channels into one 32-bit value, alpha in the top byte and blue in the bottom. Each
// argument is masked to its low 8 bits first, so D3DCOLOR_ARGB(0x80, 255, 0, 16) is 0x80FF0010,
// and a channel of 256 becomes 0 instead of spilling into its neighbour.
constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
// Always opaque: D3DCOLOR_XRGB(0, 0, 0) is 0xFF000000, not 0, which matters where a colour of 0
// means "none", as with the colour key of D3DXCreateTextureFromFileExA.
constexpr D3DCOLOR D3DCOLOR_XRGB(DWORD r, DWORD g, DWORD b) { return D3DCOLOR_ARGB(0xFF, r, g, b); }

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// D3DFMT_UNKNOWN (0) means "choose for me": the back buffer then becomes X8R8G8B8, and a loaded
// texture becomes A8R8G8B8 or X8R8G8B8 depending on whether its picture has alpha. CreateTexture
// accepts only colour formats and CreateDepthStencilSurface only depth ones.
enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_L8 = 50,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_D32F_LOCKABLE = 82,
    D3DFMT_D24FS8 = 83,
    D3DFMT_D32_LOCKABLE = 84,
    // CreateIndexBuffer accepts only these two. A 32-bit index buffer is drawn with 4-byte
    // indices, any other with 2-byte ones.
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
};

// The type given to CreateDevice is kept and passed back whenever the device asks the Direct3D
// object for its caps.
enum D3DDEVTYPE : DWORD {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
    D3DDEVTYPE_NULLREF = 4,
};

// How StretchRect samples the source when the sizes differ.
enum D3DTEXTUREFILTERTYPE : DWORD {
    // With D3DTEXF_POINT or D3DTEXF_LINEAR and rectangles of different sizes, StretchRect draws
    // through a shader where it can. D3DTEXF_NONE, equal sizes and multisampled sources are copied
    // with a framebuffer blit, which filters linearly only for D3DTEXF_LINEAR with a size change.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
};

// D3DXCreateTextureFromFileExA turns D3DPOOL_DEFAULT into D3DPOOL_MANAGED unless the texture is a
// render target. A render-target texture must be in D3DPOOL_DEFAULT, and only managed textures can
// be locked.
enum D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// The device turns a type and quality into a sample count, capped at what the GL context offers. A
// back buffer with any samples is never drawn straight into the window, and StretchRect refuses a
// multisampled destination.
enum D3DMULTISAMPLE_TYPE : DWORD {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_8_SAMPLES = 8,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Each value is also the index of that state in the device's state array: SetRenderState and
// GetRenderState refuse any value at or past its size. A stored state takes effect only at the
// next draw, when apply_states reads it.
enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_FOGCOLOR = 34,
    D3DRS_LIGHTING = 137,
    D3DRS_CLIPPLANEENABLE = 152,
    D3DRS_SLOPESCALEDEPTHBIAS = 175,
    D3DRS_DEPTHBIAS = 195,
};

// The device culls GL's back faces for D3DCULL_CCW and its front faces for D3DCULL_CW;
// D3DCULL_NONE turns culling off.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// The device maps each factor to its GL equivalent; any value outside this list is drawn as
// D3DBLEND_ONE.
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
};
// Stored as render-state values; a new device starts with D3DRS_ZFUNC at D3DCMP_LESSEQUAL and
// D3DRS_ALPHAFUNC at D3DCMP_ALWAYS.
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// Usage flags of resources.
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x00000001;
// The usage values are bits and may be combined. A texture with D3DUSAGE_RENDERTARGET keeps one
// level only and must be in D3DPOOL_DEFAULT; the device marks its own depth surfaces with
// D3DUSAGE_DEPTHSTENCIL.
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x00000002;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200;
constexpr DWORD D3DUSAGE_AUTOGENMIPMAP = 0x00000400;

// Device creation flags.
constexpr DWORD D3DCREATE_MULTITHREADED = 0x00000004;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
// Clear fails with D3DCLEAR_ZBUFFER or D3DCLEAR_STENCIL when no depth surface is set, even when
// D3DCLEAR_TARGET is also asked for.
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

// Stream source frequencies (SetStreamSourceFreq): the stream holding the
// indexed geometry is marked INDEXEDDATA | number of instances, each stream of
// per-instance data INSTANCEDATA | instances per element (usually 1). Only
// DrawIndexedPrimitive draws instances; 1 (the default) is plain vertex data.
constexpr UINT D3DSTREAMSOURCE_INDEXEDDATA = 1u << 30;
// The two flags take the top two bits and the count or divider takes the low thirty.
// D3DSTREAMSOURCE_INDEXEDDATA | 5 is 0x40000005 and draws five instances. SetStreamSourceFreq
// refuses both flags at once, a value of 0, and plain data with any value but 1.
constexpr UINT D3DSTREAMSOURCE_INSTANCEDATA = 2u << 30;

// Lock flags.
constexpr DWORD D3DLOCK_READONLY = 0x00000010;
// D3DLOCK_DISCARD tells a lock that the old contents of a dynamic resource need not be kept;
// D3DLOCK_READONLY promises no writes.
constexpr DWORD D3DLOCK_DISCARD = 0x00002000;

// Only D3DPRESENT_INTERVAL_ONE makes Present wait for the vertical blank, and only when the caps'
// PresentationIntervals include it. The default and immediate intervals show each frame as soon as
// it is presented.
constexpr DWORD D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr DWORD D3DPRESENT_INTERVAL_ONE = 0x00000001;
constexpr DWORD D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

struct D3DVECTOR {
    float x, y, z;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
// Each named element _rc is m[r-1][c-1]; for example, _43 is m[3][2], the fourth row's third
// column. The anonymous struct inside the union is a language extension, so the pedantic warning
// about it is turned off around this type only.
struct D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};
#pragma GCC diagnostic pop

struct D3DCOLORVALUE {
    float r, g, b, a;
};

struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

// A BackBufferWidth or BackBufferHeight of 0 is filled in from the window's size (640×480 without
// a window), and BackBufferFormat D3DFMT_UNKNOWN becomes X8R8G8B8. Reset writes the completed
// values back into the caller's copy.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// Filled in by a surface's GetDesc and a texture's GetLevelDesc.
struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

// Pitch is the count of bytes from the start of one row to the start of the next; pBits points at
// the first row of the locked level.
struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

// X and Y count from the target's upper-left corner, rows downward. SetRenderTarget and a reset
// set the viewport to the whole new target, with MinZ 0 and MaxZ 1.
struct D3DVIEWPORT9 {
    DWORD X, Y, Width, Height;
    float MinZ, MaxZ;
};

// A rectangle of a target to clear: x2 and y2 lie outside it.
struct D3DRECT {
    // Clear clamps each rectangle to the target and skips those left empty; {0, 0, 4, 2} covers
    // 4×2 pixels.
    LONG x1, y1, x2, y2;
};

// The strings are fixed-size char arrays within the struct; no memory is allocated for them.
struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    LARGE_INTEGER DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DVSHADERCAPS2_0 {
    DWORD Caps;
    INT DynamicFlowControlDepth;
    INT NumTemps;
    INT StaticFlowControlDepth;
};

struct D3DPSHADERCAPS2_0 {
    DWORD Caps;
    INT DynamicFlowControlDepth;
    INT NumTemps;
    INT StaticFlowControlDepth;
    INT NumInstructionSlots;
};

// Of these, the device's shown code reads PresentationIntervals, MaxTextureWidth and
// MaxTextureHeight (to bound decoded pictures), and VertexShaderVersion and PixelShaderVersion
// (for the shader profile names).
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD CursorCaps;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD RasterCaps;
    DWORD ZCmpCaps;
    DWORD SrcBlendCaps;
    DWORD DestBlendCaps;
    DWORD AlphaCmpCaps;
    DWORD ShadeCaps;
    DWORD TextureCaps;
    DWORD TextureFilterCaps;
    DWORD CubeTextureFilterCaps;
    DWORD VolumeTextureFilterCaps;
    DWORD TextureAddressCaps;
    DWORD VolumeTextureAddressCaps;
    DWORD LineCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxVolumeExtent;
    DWORD MaxTextureRepeat;
    DWORD MaxTextureAspectRatio;
    DWORD MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    DWORD StencilCaps;
    DWORD FVFCaps;
    DWORD TextureOpCaps;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD VertexProcessingCaps;
    DWORD MaxActiveLights;
    DWORD MaxUserClipPlanes;
    DWORD MaxVertexBlendMatrices;
    DWORD MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
    DWORD MaxStreams;
    DWORD MaxStreamStride;
    DWORD VertexShaderVersion;
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion;
    float PixelShader1xMaxValue;
    DWORD DevCaps2;
    float MaxNpatchTessellationLevel;
    DWORD Reserved5;
    UINT MasterAdapterOrdinal;
    UINT AdapterOrdinalInGroup;
    UINT NumberOfAdaptersInGroup;
    DWORD DeclTypes;
    DWORD NumSimultaneousRTs;
    DWORD StretchRectFilterCaps;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
    DWORD VertexTextureFilterCaps;
    DWORD MaxVShaderInstructionsExecuted;
    DWORD MaxPShaderInstructionsExecuted;
    DWORD MaxVertexShader30InstructionSlots;
    DWORD MaxPixelShader30InstructionSlots;
};

// The major version goes in bits 8–15 and the minor in the low byte: D3DVS_VERSION(3, 0) is
// 0xFFFE0300. The profile functions read the major back from bits 8–15.
constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) { return 0xFFFE0000 | (major << 8) | minor; }
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) { return 0xFFFF0000 | (major << 8) | minor; }

// Vertex declarations.
enum D3DDECLTYPE : BYTE {
    // CreateVertexDeclaration refuses a declaration if any of its element types cannot be turned
    // into a GL attribute format.
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_UNUSED = 17,
};
enum D3DDECLMETHOD : BYTE { D3DDECLMETHOD_DEFAULT = 0 };
enum D3DDECLUSAGE : BYTE {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_TESSFACTOR = 8,
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
    D3DDECLUSAGE_FOG = 11,
    D3DDECLUSAGE_DEPTH = 12,
    D3DDECLUSAGE_SAMPLE = 13,
};

// Offset is in bytes from the start of a vertex in stream Stream; a Stream of 0xFF marks the end
// of a declaration's list.
struct D3DVERTEXELEMENT9 {
    WORD Stream;
    WORD Offset;
    BYTE Type;
    BYTE Method;
    BYTE Usage;
    BYTE UsageIndex;
};

// Ends every element array. CreateVertexDeclaration stops at the first element whose Stream is
// 0xFF and does not store it.
#define D3DDECL_END() {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}
// A declaration may hold up to 64 elements before its end marker; a 65th makes
// CreateVertexDeclaration fail.
constexpr int MAXD3DDECLLENGTH = 64;

// The reference-counted base of every interface.
class IUnknown {
public:
    // Each holder that keeps a pointer calls AddRef once and later Release once. The destructor is
    // protected, so an object cannot be deleted through an interface pointer; only Release ends
    // it.
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDirect3DDevice9;

class IDirect3DResource9 : public IUnknown {
public:
    // Gives the device that created the resource.
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
};

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    // The number of mipmap levels of the texture.
    virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    // Gives the surface of one mipmap level, with a reference the caller must release.
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    // Managed textures only; the whole level is locked (rect must be null).
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
public:
    // Gives a pointer to `size` bytes starting `offset` bytes into the buffer; Unlock ends the
    // access.
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
public:
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

class IDirect3DVertexDeclaration9 : public IUnknown {
public:
    // Copies the stored elements out and sets `count`.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) = 0;
};

// Queries: only the event, which tells when the device has carried out
// everything asked of it before it was issued.
enum D3DQUERYTYPE : DWORD { D3DQUERYTYPE_EVENT = 8 };
// Issue(D3DISSUE_END) marks the point an event query waits for.
constexpr DWORD D3DISSUE_END = 1u << 0;
constexpr DWORD D3DGETDATA_FLUSH = 1u << 0;

class IDirect3DQuery9 : public IUnknown {
public:
    // The type the query was created with.
    virtual D3DQUERYTYPE GetType() = 0;
    virtual DWORD GetDataSize() = 0;
    virtual HRESULT Issue(DWORD flags) = 0;
    // S_OK once done (an event's data is a BOOL, TRUE), S_FALSE while not yet;
    // D3DGETDATA_FLUSH sends the work asked so far on its way.
    virtual HRESULT GetData(void* data, DWORD size, DWORD flags) = 0;
};

class IDirect3DDevice9 : public IUnknown {
public:
    // The device's methods stay valid only while its GL context exists; each method that touches
    // GL first makes that context current.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    // Fails between BeginScene and EndScene. Otherwise it shows the back buffer and swaps the
    // window's buffers.
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND window_override, const void* dirty_region) = 0;
    // BeginScene and EndScene must alternate; a second BeginScene, or an EndScene with no scene
    // open, fails.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* material) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, HANDLE* shared) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multi_sample, DWORD quality, BOOL discard,
                                              IDirect3DSurface9** surface, HANDLE* shared) = 0;
    // GetRenderTarget, GetDepthStencilSurface and GetBackBuffer each add a reference that the
    // caller must release; only index 0, and only swap chain 0, exist.
    virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetBackBuffer(UINT swap_chain, UINT index, DWORD type, IDirect3DSurface9** surface) = 0;
    // Copies a rectangle of one colour surface into a rectangle of another,
    // scaling with the filter (null rectangles: the whole surfaces). A
    // multisampled destination, or a multisampled source of another size, is refused.
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* source_rect, IDirect3DSurface9* dest,
                                const RECT* dest_rect, D3DTEXTUREFILTERTYPE filter) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE* shared) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE* shared) = 0;
    // A null buffer unbinds the stream; the stream's frequency set by SetStreamSourceFreq is kept
    // across calls.
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) = 0;
    virtual HRESULT SetStreamSourceFreq(UINT stream, UINT setting) = 0;
    virtual HRESULT GetStreamSourceFreq(UINT stream, UINT* setting) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index, UINT vertex_count,
                                         UINT start_index, UINT primitive_count) = 0;
    // With a null `query`, whether the type is offered (D3D_OK) or not (D3DERR_NOTAVAILABLE).
    virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;
};

class IDirect3D9 : public IUnknown {
public:
    // Adapters and display modes as reported for the window's display; CreateDevice makes the
    // device that draws into the given window.
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
    // The display modes of an adapter in a format, and the mode the desktop is in.
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* display_mode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* display_mode) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display_format,
                                    D3DFORMAT back_buffer_format, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                                      D3DRESOURCETYPE resource_type, D3DFORMAT check_format) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface_format, BOOL windowed,
                                               D3DMULTISAMPLE_TYPE multi_sample, DWORD* quality_levels) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    // The parameters are read when the device is made; a later Reset replaces them.
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD behavior_flags,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// Null when no display can be opened.
IDirect3D9* WINAPI Direct3DCreate9(UINT sdk_version);
