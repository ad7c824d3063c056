// Creating the device from the settings, its logs, its errors on bad input,
// and reset notifications.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <stb_image_write.h>

#include "GraphicsFixture.h"
#include "base/Exception.h"
#include "graphics/Direct3D9Font.h"
#include "graphics/Direct3D9Mesh.h"
#include "graphics/Direct3D9TextureManager.h"

namespace graphics_test {
namespace {

// Splits on '\n'; a final newline adds no empty entry, but an empty line in the middle does.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

class DeviceTest : public GraphicsTest {};

TEST_F(DeviceTest, DefaultSettingsLogTheMultisamplingOnly) {
    // The expected text must match the log byte for byte, spelling included; the default formats
    // add no lines.
    create(64, 64, "x8r8g8b8", "d24x8", 0, 0);
    EXPECT_EQ(folder_->read("log/d3d.log"), "mulit sample type : 0\nmulit sample quality : 0\n");
    const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
    EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(parameters.AutoDepthStencilFormat, D3DFMT_D24X8);
    EXPECT_EQ(parameters.Windowed, TRUE);
}

TEST_F(DeviceTest, UnsupportedFormatsAreLoggedAndWorkedAround) {
    // Each unsupported format gets its own log line ahead of the multisampling lines, and the
    // depth format falls back to D16.
    create(64, 64, "r5g6b5", "d24fs8", 0, 0);
    EXPECT_EQ(folder_->read("log/d3d.log"),
              "adapter format r5g6b5 not supported.\n"
              "depth stencil format d24fs8 not supported.\n"
              "mulit sample type : 0\nmulit sample quality : 0\n");
    EXPECT_EQ(direct_3d_->get_present_parameters().AutoDepthStencilFormat, D3DFMT_D16);
}

TEST_F(DeviceTest, MultisampleQualityIsCappedBelowTheLevelsOffered) {
    struct Case {
        int type, quality;
    };
    // Type 4 with an oversized quality, type 1 with an oversized quality, and type 1 with quality
    // 0.
    for (const Case& c : {Case{4, 10}, Case{1, 10}, Case{1, 0}}) {
        create(64, 64, "x8r8g8b8", "d24x8", c.type, c.quality);
        DWORD levels = 0;
        // The runtime is asked directly whether the type is offered and how many quality levels it
        // has; the expected quality is min(requested, levels − 1), so a request of 10 with 1 level
        // gives 0.
        bool offered = SUCCEEDED(direct_3d_->get_direct_3d()->CheckDeviceMultiSampleType(
            D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, static_cast<D3DMULTISAMPLE_TYPE>(c.type), &levels));
        const D3DPRESENT_PARAMETERS& parameters = direct_3d_->get_present_parameters();
        if (offered) {
            EXPECT_EQ(parameters.MultiSampleType, c.type);
            EXPECT_EQ(parameters.MultiSampleQuality, std::min<DWORD>(c.quality, levels - 1)) << c.type << "/" << c.quality;
        } else {
            EXPECT_EQ(parameters.MultiSampleType, D3DMULTISAMPLE_NONE);
        }
        // Each create rewrites the log, which holds the values finally chosen, not the ones
        // requested.
        EXPECT_EQ(folder_->read("log/d3d.log"), "mulit sample type : " + std::to_string(parameters.MultiSampleType) +
                                                    "\nmulit sample quality : " +
                                                    std::to_string(parameters.MultiSampleQuality) + "\n");
        // A multisampled back buffer presents like any other.
        IDirect3DDevice9* device = direct_3d_->get_device();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF112233, 1.0f, 0);
        device->EndScene();
        EXPECT_EQ(pixel(present(), 10, 10), 0xFF112233u);
    }
}

// The options screen's changes go through the same reset as the full-screen switch.
TEST_F(DeviceTest, BackBufferSizeAndMultisamplingChangeThroughAReset) {
    create(64, 64);
    // The size change goes through a reset; the corner pixel (95, 47) shows that the whole new
    // buffer was cleared.
    direct_3d_->set_back_buffer_size(96, 48);
    IDirect3DDevice9* device = direct_3d_->get_device();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF445566, 1.0f, 0);
    device->EndScene();
    const platform::Picture picture = present();
    EXPECT_EQ(picture.width, 96);
    EXPECT_EQ(picture.height, 48);
    EXPECT_EQ(pixel(picture, 95, 47), 0xFF445566u);

    // The list starts with 0 (no multisampling), and every entry must also be accepted by the
    // runtime.
    const std::vector<int> types = direct_3d_->get_multi_sample_types();
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), 0);
    for (int type : types) {
        EXPECT_TRUE(SUCCEEDED(direct_3d_->get_direct_3d()->CheckDeviceMultiSampleType(
            D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, static_cast<D3DMULTISAMPLE_TYPE>(type), nullptr)))
            << type;
    }
    direct_3d_->set_multi_sample(types.back(), 0);
    EXPECT_EQ(direct_3d_->get_present_parameters().MultiSampleType, types.back());
    // After the fallback the width is still 96, so a multisample change keeps the earlier size
    // change.
    direct_3d_->set_multi_sample(17, 0);  // not a type at all: none
    EXPECT_EQ(direct_3d_->get_present_parameters().MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(direct_3d_->get_present_parameters().BackBufferWidth, 96u);
}

// The presented picture is read as it was shown: a back buffer drawn
// straight into the window (the window's size, not multisampled) is gone once
// swapped, so only the copy kept while pictures are read holds it; a
// multisampled one is read from its resolved copy, and one of our own (the
// window of another size) as long as it is not drawn over. A read that
// cannot give the picture says so.
TEST_F(DeviceTest, ThePresentedPictureIsReadAsShownOrTheReadFails) {
    struct Case {
        const char* what;
        int width;  // the window is 64 × 64
        bool multisampled, kept, read_when_presented, read_when_drawn_over;
    };
    // The columns are the back buffer width (64 draws into the window, 96 gives a separate
    // buffer), whether to multisample, whether presented pictures are kept, and whether a read
    // succeeds right after presenting and after the next clear.
    const Case cases[] = {
        {"drawn into the window, kept", 64, false, true, true, true},
        {"drawn into the window, not kept", 64, false, false, false, false},
        {"multisampled", 64, true, false, true, true},
        {"a back buffer of its own", 96, false, false, true, false},
    };
    auto clear = [this](D3DCOLOR colour) {
        IDirect3DDevice9* device = direct_3d_->get_device();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
        device->EndScene();
    };
    for (const Case& c : cases) {
        create(c.width, 64);
        if (c.multisampled) {
            const int samples = direct_3d_->get_multi_sample_types().back();
            // When the largest offered type is 0, the multisampled case is skipped.
            if (samples == 0) continue;  // the driver offers none
            direct_3d_->set_multi_sample(samples, 0);
        }
        // This overrides SetUp's setting for each case; TearDown turns keeping off again.
        platform::keep_presented_pictures(c.kept);
        clear(0xFF445566);
        ASSERT_EQ(direct_3d_->get_device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK) << c.what;
        platform::Picture shown;
        ASSERT_EQ(platform::read_back_buffer(shown), c.read_when_presented) << c.what;
        if (c.read_when_presented) {
            EXPECT_EQ(pixel(shown, 10, 10), 0xFF445566u) << c.what;
        }

        // The read after this clear must either fail or still return exactly the presented
        // picture, never the new colour.
        clear(0xFF112233);  // the next picture begun, not yet presented
        platform::Picture later;
        ASSERT_EQ(platform::read_back_buffer(later), c.read_when_drawn_over)
            << c.what << ": a picture drawn over is not passed off as the presented one";
        if (c.read_when_drawn_over) {
            EXPECT_EQ(later.rgba, shown.rgba) << c.what;
        }
    }
}

// Clearing rectangles clears them alone, each within the target; a count
// without rectangles, or rectangles without a count, is refused.
TEST_F(DeviceTest, ClearingRectanglesLeavesTheRestOfThePicture) {
    create(64, 64);
    IDirect3DDevice9* device = direct_3d_->get_device();
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // D3DRECT is x1, y1, x2, y2 with x2 and y2 excluded. The second rectangle runs past the 64 ×
    // 64 target and is clipped to it; the third has x1 > x2 and clears nothing.
    const D3DRECT rects[] = {{2, 4, 10, 8}, {60, 60, 80, 90}, {30, 30, 20, 40}};
    EXPECT_EQ(device->Clear(3, rects, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    // A count with no rectangles, and rectangles with a zero count, are both refused.
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, rects, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3DERR_INVALIDCALL);
    device->EndScene();
    const platform::Picture shown = present();
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    // (9, 7) is the last pixel inside the first rectangle, while (10, 7), (9, 8) and (1, 4) lie
    // just outside it. (63, 63) shows the clipped second rectangle, and (25, 35) shows that the
    // inverted third one was ignored.
    const Case cases[] = {{2, 4, 0xFFFF0000u},  {9, 7, 0xFFFF0000u},  {10, 7, 0xFF000000u}, {9, 8, 0xFF000000u},
                          {1, 4, 0xFF000000u},  {63, 63, 0xFFFF0000u}, {60, 59, 0xFF000000u}, {25, 35, 0xFF000000u}};
    for (const Case& c : cases) EXPECT_EQ(pixel(shown, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(DeviceTest, AnEventQueryTellsWhenTheWorkAskedBeforeItIsDone) {
    create(64, 64);
    IDirect3DDevice9* device = direct_3d_->get_device();
    // With a null out pointer, CreateQuery only reports whether the type is supported.
    EXPECT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3D_OK);
    EXPECT_EQ(device->CreateQuery(static_cast<D3DQUERYTYPE>(9), nullptr), D3DERR_NOTAVAILABLE);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
    EXPECT_EQ(query->GetType(), D3DQUERYTYPE_EVENT);
    // A query that was never issued reports S_OK, as if already done.
    EXPECT_EQ(query->GetData(nullptr, 0, 0), S_OK) << "nothing issued, nothing outstanding";
    EXPECT_EQ(query->Issue(0), D3DERR_INVALIDCALL) << "an event only ends";

    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    device->EndScene();
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    BOOL done = FALSE;
    HRESULT result = S_FALSE;
    // Flushed, the clear is carried out; the bound only keeps a broken driver from hanging the test.
    for (int attempt = 0; attempt < 1000000 && result == S_FALSE; ++attempt) {
        result = query->GetData(&done, sizeof done, D3DGETDATA_FLUSH);
    }
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(done, TRUE);
    query->Release();
    // The blue clear issued before the event is the picture presented.
    EXPECT_EQ(pixel(present(), 10, 10), 0xFF0000FFu);
}

TEST_F(DeviceTest, DisplayModesAreListedSmallestFirst) {
    create(64, 64);
    IDirect3D9* d3d = direct_3d_->get_direct_3d();
    const UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    ASSERT_GE(count, 1u);
    D3DDISPLAYMODE previous{};
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode), D3D_OK);
        EXPECT_GT(mode.Width, 0u);
        // Modes are ordered by width, and by height when widths are equal.
        EXPECT_TRUE(i == 0 || mode.Width > previous.Width ||
                    (mode.Width == previous.Width && mode.Height >= previous.Height));
        previous = mode;
    }
    D3DDISPLAYMODE mode{};
    // The index equal to the count is one past the end and is refused; R5G6B5 lists no modes.
    EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, count, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_R5G6B5), 0u);
    ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_GT(mode.Width * mode.Height, 0u);
}

TEST_F(DeviceTest, WrongFormatNamesStopCreation) {
    struct Case {
        const char* adapter;
        const char* depth;
        int line;
        const char* message;
    };
    // An upper-case name, an empty name, and a depth name with a trailing space are each rejected,
    // as a string exception from Direct3D9.
    const Case cases[] = {
        {"X8R8G8B8", "d24x8", 59, "wrong adapter format"},
        {"", "d24x8", 59, "wrong adapter format"},
        {"x8r8g8b8", "d24x8 ", 94, "wrong depth stencil format"},
        {"x8r8g8b8", "", 94, "wrong depth stencil format"},
    };
    for (const Case& c : cases) {
        try {
            // Each failing create leaves direct_3d_ null, so the next case and TearDown start
            // clean.
            create(64, 64, c.adapter, c.depth);
            ADD_FAILURE() << "no error for '" << c.adapter << "', '" << c.depth << "'";
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "Direct3D9");
            EXPECT_EQ(e.line_, c.line);
            EXPECT_EQ(e.value_, c.message);
        }
    }
}

TEST_F(DeviceTest, AdapterLogHasOneThirteenLineBlockPerAdapter) {
    create();
    // Each adapter writes 13 lines: its index, eleven labelled fields, and a dashed separator.
    std::vector<std::string> lines = lines_of(folder_->read("log/d3d_adapter_info.txt"));
    UINT adapters = direct_3d_->get_direct_3d()->GetAdapterCount();
    ASSERT_EQ(lines.size(), adapters * 13u);
    const char* labels[] = {"adapter : ", "\tDriver : ", "\tDescription : ", "\tDeviceName : ", "\tDriverVersion : ",
                            "\tDriverVersionLowPart : ", "\tDriverVersionHighPart : ", "\tVendorId : ",
                            "\tDeviceId : ", "\tSubSysId : ", "\tRevision : ", "\tWHQLLevel : ", "-----"};
    for (UINT block = 0; block < adapters; ++block) {
        for (int i = 0; i < 13; ++i) EXPECT_EQ(lines[block * 13 + i].rfind(labels[i], 0), 0u) << lines[block * 13 + i];
        EXPECT_EQ(lines[block * 13], "adapter : " + std::to_string(block));
        auto value = [&](int i) { return lines[block * 13 + i].substr(std::string(labels[i]).size()); };
        // The whole driver version must equal high × 2^32 + low; for example, high 1 and low 5
        // give 4294967301.
        long long whole = std::stoll(value(4));
        unsigned long long low = std::stoull(value(5));
        long long high = std::stoll(value(6));
        EXPECT_EQ(whole, high * 4294967296LL + static_cast<long long>(low));
    }
}

TEST_F(DeviceTest, CapsLogListsEveryMemberThenTheShaderProfiles) {
    create();
    const char* names[] = {
        "DeviceType", "AdapterOrdinal", "Caps", "Caps2", "Caps3", "PresentationIntervals", "CursorCaps", "DevCaps",
        "PrimitiveMiscCaps", "RasterCaps", "ZCmpCaps", "SrcBlendCaps", "DestBlendCaps", "AlphaCmpCaps", "ShadeCaps",
        "TextureCaps", "TextureFilterCaps", "CubeTextureFilterCaps", "VolumeTextureFilterCaps", "TextureAddressCaps",
        "VolumeTextureAddressCaps", "LineCaps", "MaxTextureWidth", "MaxTextureHeight", "MaxVolumeExtent",
        "MaxTextureRepeat", "MaxTextureAspectRatio", "MaxAnisotropy", "MaxVertexW", "GuardBandLeft", "GuardBandTop",
        "GuardBandRight", "GuardBandBottom", "ExtentsAdjust", "StencilCaps", "FVFCaps", "TextureOpCaps",
        "MaxTextureBlendStages", "MaxSimultaneousTextures", "VertexProcessingCaps", "MaxActiveLights",
        "MaxUserClipPlanes", "MaxVertexBlendMatrices", "MaxVertexBlendMatrixIndex", "MaxPointSize",
        "MaxPrimitiveCount", "MaxVertexIndex", "MaxStreams", "MaxStreamStride", "VertexShaderVersion",
        "MaxVertexShaderConst", "PixelShaderVersion", "PixelShader1xMaxValue", "DevCaps2",
        "MaxNpatchTessellationLevel", "Reserved5", "MasterAdapterOrdinal", "AdapterOrdinalInGroup",
        "NumberOfAdaptersInGroup", "DeclTypes", "NumSimultaneousRTs", "StretchRectFilterCaps",
        "VertexTextureFilterCaps", "MaxVShaderInstructionsExecuted", "MaxPShaderInstructionsExecuted",
        "MaxVertexShader30InstructionSlots", "MaxPixelShader30InstructionSlots"};
    std::vector<std::string> lines = lines_of(folder_->read("log/d3d_device_caps.txt"));
    // One header, the 67 members in declaration order, a blank line, the "shader :" header and two
    // profiles make 72 lines.
    ASSERT_EQ(lines.size(), 1u + 67u + 4u);
    EXPECT_EQ(lines[0], "device caps :");
    for (int i = 0; i < 67; ++i) EXPECT_EQ(lines[1 + i].rfind(std::string("\t") + names[i] + " : ", 0), 0u) << lines[1 + i];
    // The line index is the member's position plus one. The samples fix the formats: a float in
    // scientific form, a negative whole number, and an unsigned version word in decimal.
    EXPECT_EQ(lines[1], "\tDeviceType : 1");
    EXPECT_EQ(lines[29], "\tMaxVertexW : 1e+10");
    EXPECT_EQ(lines[30], "\tGuardBandLeft : -100000000");
    EXPECT_EQ(lines[50], "\tVertexShaderVersion : " + std::to_string(0xFFFE0300u));
    EXPECT_EQ(lines[68], "");
    EXPECT_EQ(lines[69], "shader :");
    EXPECT_EQ(lines[70], "\tvs_3_0");
    EXPECT_EQ(lines[71], "\tps_3_0");
}

TEST_F(DeviceTest, NoLogFolderMeansNoLogs) {
    // Without a log folder, creation succeeds and does not create the folder.
    std::filesystem::remove_all(path("log"));
    ASSERT_NO_THROW(create());
    EXPECT_FALSE(std::filesystem::exists(path("log")));
}

TEST_F(DeviceTest, BadFilesGetTheirErrors) {
    create();
    write("media/model/broken.x", "xof 0303txt 0032\nMesh broken { 3; 1.0;");
    write("media/image/broken.png", "not a picture");
    // A PNG header claiming 100000 × 100000 pixels, and nothing after it.
    write("media/image/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0", 33));
    write("media/model/text.x", "just words");
    // A shipped model with one word misspelt: a material list that names
    // one material and holds none (Assimp read a null pointer on it).
    std::string model = test_support::read_file(std::filesystem::path(PINWHEEL_SOURCE_DIR) / "media/model/park-far.x");
    // The find is checked first, so replace never runs at npos. 13 is the length of "   Material
    // {".
    ASSERT_NE(model.find("   Material {"), std::string::npos);
    write("media/model/mangled.x", model.replace(model.find("   Material {"), 13, "   Matrial {"));
    for (const char* file :
         {"media/model/missing.x", "media/model/broken.x", "media/model/text.x", "media/model/mangled.x"}) {
        // A fresh mesh object is used for every file, so one failure cannot affect the next load.
        Direct3D9Mesh mesh(direct_3d_);
        try {
            mesh.load(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "Direct3D9Mesh");
            EXPECT_EQ(e.line_, 45);
            // Every kind of mesh failure (missing, truncated, not a model, mangled material) is
            // reported with the same exception and message.
            EXPECT_EQ(e.value_, std::string("load x file ") + file + " failed.");
        }
    }
    // A JPEG whose first Huffman table claims 16 × 255 codes (256 at most fit).
    std::string jpeg;
    const std::uint8_t grey[8 * 8 * 3] = {};
    // The grey 8 × 8 image is encoded into the string through the write callback.
    stbi_write_jpg_to_func([](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size); },
                           &jpeg, 8, 8, 3, grey, 90);
    const size_t table = jpeg.find("\xFF\xC4");
    ASSERT_NE(table, std::string::npos);
    // table points at the DHT marker; skipping the marker (2 bytes), the segment length (2) and
    // the class/id byte (1) reaches the 16 code-count bytes, and 0xFF in each claims 16 × 255
    // codes.
    jpeg.replace(table + 5, 16, std::string(16, '\xFF'));
    write("media/image/huffman.jpg", jpeg);
    // A picture in a format the game does not read (a BMP header).
    write("media/image/other.bmp", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30) +
                                       std::string(28, '\0'));
    for (const char* file : {"media/image/missing.png", "media/image/broken.png", "media/image/huge.png",
                             "media/image/huffman.jpg", "media/image/other.bmp"}) {
        try {
            // Texture failures come as a long-typed exception carrying a negative result code.
            direct_3d_->get_texture_manager()->load(file, file);
            ADD_FAILURE() << file << " loaded";
        } catch (const common::exception<long>& e) {
            EXPECT_STREQ(e.file_, "Direct3D9TextureManager");
            EXPECT_EQ(e.line_, 34);
            EXPECT_LT(e.value_, 0);
        }
    }
}

TEST_F(DeviceTest, EffectThatDoesNotCompileReportsTheCompilerText) {
    create();
    std::string effect = folder_->read("media/shader/pinwheel.fx");
    // 22 is the length of "distance = position.w;".
    effect.replace(effect.find("distance = position.w;"), 22, "distance = undeclared_name;");
    write("media/shader/broken.fx", effect);
    try {
        direct_3d_->load_effect("media/shader/broken.fx");
        FAIL() << "compiled";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "Direct3D9");
        EXPECT_EQ(e.line_, 211);
        // The compiler text must name the undeclared identifier and the effect file's path.
        EXPECT_NE(e.value_.find("undeclared_name"), std::string::npos) << e.value_;
        EXPECT_NE(e.value_.find("media/shader/broken.fx"), std::string::npos) << e.value_;
    }
    try {
        direct_3d_->load_effect("media/shader/missing.fx");
        FAIL() << "loaded";
    } catch (const common::exception<long>& e) {
        EXPECT_EQ(e.line_, 215);
    }
}

// Inserts `text` as lines of their own right after the line `after` of the
// game's effect file; the line number the first inserted line gets.
int insert_into_effect(std::string& effect, const std::string& after, const std::string& text) {
    // Searching for after + "\n" matches only where that text ends a line.
    const size_t at = effect.find(after + "\n");
    EXPECT_NE(at, std::string::npos) << after;
    if (at == std::string::npos) return 0;
    const size_t end = at + after.size() + 1;
    effect.insert(end, text + "\n");
    return static_cast<int>(std::count(effect.begin(), effect.begin() + static_cast<long>(end), '\n')) + 1;
}

TEST_F(DeviceTest, EffectLinesOfAnyLengthAreRead) {
    create();
    // The line of 200000 spaces is far longer than any ordinary line buffer.
    const std::string blanks(200000, ' ');
    struct Case {
        const char* after;  // the line after which the long line goes
        std::string line;
    };
    // The long line is placed in a comment region, after section headers, inside a declaration,
    // inside a render state, and as a padded technique header.
    const Case cases[] = {
        {"// Matrices are Direct3D's row-vector ones: \"matrix * vector\" in GLSL applies them.", blanks},
        {"[common]", blanks},
        {"[common]", "uniform" + blanks + "float long_declaration;"},
        {"[pass 0 states]", blanks},
        {"[pass 0 states]", "ZENABLE" + blanks + "TRUE"},
        {"[technique technique_0]", "[" + blanks + "technique" + blanks + "technique_1" + blanks + "]"},
    };
    for (const Case& c : cases) {
        std::string effect = folder_->read("media/shader/pinwheel.fx");
        insert_into_effect(effect, c.after, c.line);
        write("media/shader/long.fx", effect);
        EXPECT_NO_THROW(direct_3d_->load_effect("media/shader/long.fx")) << c.after;
    }
    // After every variant has loaded, the effect still exposes the game's parameters.
    EXPECT_NE(direct_3d_->get_effect()->GetParameterByName(nullptr, "brightness"), nullptr);
}

TEST_F(DeviceTest, BadLineNumbersInRenderStatesGetTheEffectError) {
    create();
    // Each malformed #line directive, whether non-numeric, too large, negative, zero or without a
    // number, is placed in the render states section.
    for (const char* line : {"#line x", "#line 99999999999", "#line -5", "#line 0", "#line"}) {
        std::string effect = folder_->read("media/shader/pinwheel.fx");
        const int number = insert_into_effect(effect, "[pass 1 states]", line);
        write("media/shader/broken.fx", effect);
        try {
            direct_3d_->load_effect("media/shader/broken.fx");
            ADD_FAILURE() << line << " loaded";
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "Direct3D9");
            EXPECT_EQ(e.line_, 211);
            // The error must point at the file and the exact line where the directive was
            // inserted.
            EXPECT_NE(e.value_.find("media/shader/broken.fx(" + std::to_string(number) + "): "), std::string::npos)
                << line << ": " << e.value_;
        }
    }
}

TEST_F(DeviceTest, GameEffectOffersTheContract) {
    create();
    load_game_effect();
    ID3DXEffect* effect = direct_3d_->get_effect();
    ASSERT_NE(effect->GetTechniqueByName("technique_0"), nullptr);
    // These are the technique and parameters the game looks up by name.
    for (const char* name : {"WorldViewProjection", "object_color", "add_color", "ambient_color", "brightness", "lens_ratio"}) {
        EXPECT_NE(effect->GetParameterByName(nullptr, name), nullptr) << name;
    }
    effect->SetTechnique("technique_0");
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->End();
    // Begin reports the pass count, and technique_0 must have four passes.
    EXPECT_EQ(passes, 4u);
    EXPECT_EQ(effect->SetFloat("no_such_parameter", 1.0f), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, MissingOrBrokenFontStopsCreation) {
    for (const char* content : {"", "not a font"}) {
        std::filesystem::remove(path("media/font/uzura.ttf"));
        // An empty entry leaves the font file missing; the other writes text that is not a font.
        if (*content) write("media/font/uzura.ttf", content);
        try {
            create();
            ADD_FAILURE() << "created";
        } catch (const common::exception<std::string>& e) {
            EXPECT_STREQ(e.file_, "Direct3D9Font");
            EXPECT_EQ(e.line_, 14);
            EXPECT_EQ(e.value_, "add font failed.");
        }
    }
}

// Records the notices it gets, in order, into a shared list.
class RecordingResource : public Direct3D9Resource {
public:
    // log_ is a reference, so the shared list must outlive every recorder.
    RecordingResource(Direct3D9* direct_3d, std::string name, std::vector<std::string>& log)
        : Direct3D9Resource(direct_3d), name_(std::move(name)), log_(log) {}
    void on_lost_device() override { log_.push_back(name_ + " lost"); }
    void on_reset_device() override { log_.push_back(name_ + " reset"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST_F(DeviceTest, FullScreenSwitchResetsAndNotifiesInRegistrationOrder) {
    create();
    std::vector<std::string> log;
    {
        // The expected log shows resources notified in the order they were constructed.
        RecordingResource first(direct_3d_, "first", log);
        RecordingResource second(direct_3d_, "second", log);
        // A reset that is not forced, on a device that is not lost, notifies nobody.
        direct_3d_->reset(false);  // the device is not lost: nothing to do
        EXPECT_TRUE(log.empty());
        // Each switch sends lost to every resource, then reset to every resource, so two switches
        // give the sequence twice.
        direct_3d_->set_full_screen(true);
        EXPECT_EQ(direct_3d_->get_present_parameters().Windowed, FALSE);
        direct_3d_->set_full_screen(false);
        EXPECT_EQ(direct_3d_->get_present_parameters().Windowed, TRUE);
        EXPECT_EQ(log, (std::vector<std::string>{"first lost", "second lost", "first reset", "second reset",
                                                 "first lost", "second lost", "first reset", "second reset"}));
    }
    // Gone resources hear nothing more.
    log.clear();
    // The resources have been destroyed, so a forced reset reaches nobody, and the back buffer
    // keeps its width of 64.
    direct_3d_->reset(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(direct_3d_->get_present_parameters().BackBufferWidth, 64u);
}

}  // namespace
}  // namespace graphics_test
