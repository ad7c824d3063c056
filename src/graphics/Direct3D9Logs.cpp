// The two start-up diagnostics files about the display adapters and the
// device's capabilities. Each is built in memory and written in one go.

#include <sstream>

#include "graphics/Direct3D9.h"

// Writes one block per adapter the Direct3D object reports, closed by "-----", under the adapter's
// own index; an adapter whose identifier cannot be read is left out, leaving a gap in the
// numbering.
void Direct3D9::write_adapter_info_log(const char* path, bool append) {
    std::ostringstream text;
    UINT count = direct_3d_->GetAdapterCount();
    for (UINT i = 0; i < count; ++i) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        if (FAILED(direct_3d_->GetAdapterIdentifier(i, 0, &identifier))) continue;
        text << "adapter : " << i << "\n";
        text << "\tDriver : " << identifier.Driver << "\n";
        text << "\tDescription : " << identifier.Description << "\n";
        text << "\tDeviceName : " << identifier.DeviceName << "\n";
        // The driver version goes out whole and again as its low and high 32-bit halves.
        text << "\tDriverVersion : " << identifier.DriverVersion.QuadPart << "\n";
        text << "\tDriverVersionLowPart : " << identifier.DriverVersion.u.LowPart << "\n";
        text << "\tDriverVersionHighPart : " << identifier.DriverVersion.u.HighPart << "\n";
        text << "\tVendorId : " << identifier.VendorId << "\n";
        text << "\tDeviceId : " << identifier.DeviceId << "\n";
        text << "\tSubSysId : " << identifier.SubSysId << "\n";
        text << "\tRevision : " << identifier.Revision << "\n";
        text << "\tWHQLLevel : " << identifier.WHQLLevel << "\n";
        text << "-----\n";
    }
    // Everything goes out in one write, so an unopenable file loses the whole report and a written
    // one never holds half of it.
    write_text_file(path, text.str(), append);
}

// Dumps whatever device_caps_ holds, field by field, then the best shader profiles D3DX reports
// for the device.
void Direct3D9::write_device_caps_log(const char* path, bool append) {
    std::ostringstream text;
    // Nine significant digits are enough to print every float cap, such as the guard bands and
    // MaxPointSize, without rounding.
    text.precision(9);
    const D3DCAPS9& c = device_caps_;
    text << "device caps :\n";
    // A generic lambda, so each value is printed by its own stream operator: DWORD fields as
    // decimal integers, float fields with the precision above.
    auto line = [&text](const char* name, auto value) { text << "\t" << name << " : " << value << "\n"; };
// Stringizing the member keeps each label identical to the field it prints.
#define PINWHEEL_CAPS_LINE(member) line(#member, c.member)
    // The enum is cast to a number first, so the line shows its integer value.
    line("DeviceType", static_cast<long>(static_cast<int>(c.DeviceType)));
    PINWHEEL_CAPS_LINE(AdapterOrdinal);
    PINWHEEL_CAPS_LINE(Caps);
    PINWHEEL_CAPS_LINE(Caps2);
    PINWHEEL_CAPS_LINE(Caps3);
    PINWHEEL_CAPS_LINE(PresentationIntervals);
    PINWHEEL_CAPS_LINE(CursorCaps);
    PINWHEEL_CAPS_LINE(DevCaps);
    PINWHEEL_CAPS_LINE(PrimitiveMiscCaps);
    PINWHEEL_CAPS_LINE(RasterCaps);
    PINWHEEL_CAPS_LINE(ZCmpCaps);
    PINWHEEL_CAPS_LINE(SrcBlendCaps);
    PINWHEEL_CAPS_LINE(DestBlendCaps);
    PINWHEEL_CAPS_LINE(AlphaCmpCaps);
    PINWHEEL_CAPS_LINE(ShadeCaps);
    PINWHEEL_CAPS_LINE(TextureCaps);
    PINWHEEL_CAPS_LINE(TextureFilterCaps);
    PINWHEEL_CAPS_LINE(CubeTextureFilterCaps);
    PINWHEEL_CAPS_LINE(VolumeTextureFilterCaps);
    PINWHEEL_CAPS_LINE(TextureAddressCaps);
    PINWHEEL_CAPS_LINE(VolumeTextureAddressCaps);
    PINWHEEL_CAPS_LINE(LineCaps);
    PINWHEEL_CAPS_LINE(MaxTextureWidth);
    PINWHEEL_CAPS_LINE(MaxTextureHeight);
    PINWHEEL_CAPS_LINE(MaxVolumeExtent);
    PINWHEEL_CAPS_LINE(MaxTextureRepeat);
    PINWHEEL_CAPS_LINE(MaxTextureAspectRatio);
    PINWHEEL_CAPS_LINE(MaxAnisotropy);
    PINWHEEL_CAPS_LINE(MaxVertexW);
    PINWHEEL_CAPS_LINE(GuardBandLeft);
    PINWHEEL_CAPS_LINE(GuardBandTop);
    PINWHEEL_CAPS_LINE(GuardBandRight);
    PINWHEEL_CAPS_LINE(GuardBandBottom);
    PINWHEEL_CAPS_LINE(ExtentsAdjust);
    PINWHEEL_CAPS_LINE(StencilCaps);
    PINWHEEL_CAPS_LINE(FVFCaps);
    PINWHEEL_CAPS_LINE(TextureOpCaps);
    PINWHEEL_CAPS_LINE(MaxTextureBlendStages);
    PINWHEEL_CAPS_LINE(MaxSimultaneousTextures);
    PINWHEEL_CAPS_LINE(VertexProcessingCaps);
    PINWHEEL_CAPS_LINE(MaxActiveLights);
    PINWHEEL_CAPS_LINE(MaxUserClipPlanes);
    PINWHEEL_CAPS_LINE(MaxVertexBlendMatrices);
    PINWHEEL_CAPS_LINE(MaxVertexBlendMatrixIndex);
    PINWHEEL_CAPS_LINE(MaxPointSize);
    PINWHEEL_CAPS_LINE(MaxPrimitiveCount);
    PINWHEEL_CAPS_LINE(MaxVertexIndex);
    PINWHEEL_CAPS_LINE(MaxStreams);
    PINWHEEL_CAPS_LINE(MaxStreamStride);
    // Shader versions come out as the raw packed DWORD in decimal, not as separate major and minor
    // numbers.
    PINWHEEL_CAPS_LINE(VertexShaderVersion);
    PINWHEEL_CAPS_LINE(MaxVertexShaderConst);
    PINWHEEL_CAPS_LINE(PixelShaderVersion);
    PINWHEEL_CAPS_LINE(PixelShader1xMaxValue);
    PINWHEEL_CAPS_LINE(DevCaps2);
    PINWHEEL_CAPS_LINE(MaxNpatchTessellationLevel);
    PINWHEEL_CAPS_LINE(Reserved5);
    PINWHEEL_CAPS_LINE(MasterAdapterOrdinal);
    PINWHEEL_CAPS_LINE(AdapterOrdinalInGroup);
    PINWHEEL_CAPS_LINE(NumberOfAdaptersInGroup);
    PINWHEEL_CAPS_LINE(DeclTypes);
    PINWHEEL_CAPS_LINE(NumSimultaneousRTs);
    PINWHEEL_CAPS_LINE(StretchRectFilterCaps);
    PINWHEEL_CAPS_LINE(VertexTextureFilterCaps);
    PINWHEEL_CAPS_LINE(MaxVShaderInstructionsExecuted);
    PINWHEEL_CAPS_LINE(MaxPShaderInstructionsExecuted);
    PINWHEEL_CAPS_LINE(MaxVertexShader30InstructionSlots);
    PINWHEEL_CAPS_LINE(MaxPixelShader30InstructionSlots);
#undef PINWHEEL_CAPS_LINE
    // Either profile can come back null; a null one prints as an empty line, so the section keeps
    // its shape.
    const char* vertex_profile = D3DXGetVertexShaderProfile(device_);
    const char* pixel_profile = D3DXGetPixelShaderProfile(device_);
    text << "\n";
    text << "shader :\n";
    text << "\t" << (vertex_profile ? vertex_profile : "") << "\n";
    text << "\t" << (pixel_profile ? pixel_profile : "") << "\n";
    // The same single write as the adapter log, to its own path and in its own mode.
    write_text_file(path, text.str(), append);
}
