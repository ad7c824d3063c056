// The effect: GLSL programs per pass, read from our own effect file format
// (effect_source.h reads its sections), with parameters by name. Begin
// remembers the device's values of the render states the passes set and End
// puts them back. Every shader is the shared prelude, then the common
// section, then its own section. Parameters are the uniforms of type float,
// vec2, vec3, vec4 and mat4 declared in the sources, except those starting
// with "d3d_", which the device feeds itself (material colour, fog switch,
// target size).

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/d3d9/effect_source.h"
#include "platform/d3d9/internal.h"

namespace platform::d3d9 {
namespace {

// A parameter's floats is its component count: 1, 2, 3 or 4 for float and vectors, 16 for mat4.
// value holds up to 16 components. A nonzero version is a stamp from the effect's counter.
struct Parameter {
    std::string name;
    int floats = 0;
    std::array<float, 16> value{};
    std::uint64_t version = 0;  // 0: never set
};

// Links a parameter to its location in one pass's program. uploaded is the parameter version last
// sent; it starts at 0, so a parameter never set (version 0) is never uploaded.
struct PassUniform {
    size_t parameter;
    GLint location;
    std::uint64_t uploaded = 0;
};

struct Pass {
    GLuint program = 0;
    std::vector<PassUniform> uniforms;
    // The render-state pairs this pass applies when it begins.
    RenderStates states;
};

struct Technique {
    std::string name;
    std::vector<Pass> passes;
};

// Handles returned by the lookups are pointers to the stored names. Every method that takes a
// handle compares strings, so a plain name string works as a handle too.
class Effect final : public RefCounted<ID3DXEffect> {
public:
    Effect(Device* device, std::vector<Parameter> parameters, std::vector<Technique> techniques)
        : device_(device), parameters_(std::move(parameters)), techniques_(std::move(techniques)) {}

    // The device's context is made current so the deletes reach it. The device is told to forget
    // each program before that program is deleted.
    ~Effect() override {
        device_->make_current();
        for (auto& technique : techniques_) {
            for (auto& pass : technique.passes) {
                device_->forget_program(pass.program);
                glDeleteProgram(pass.program);
            }
        }
    }

    D3DXHANDLE GetTechniqueByName(LPCSTR name) override {
        int index = technique_index(name);
        // The pointer stays valid because techniques_ is never modified after construction.
        return index < 0 ? nullptr : techniques_[index].name.c_str();
    }

    // parent is ignored; parameter names are looked up in one flat list.
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override {
        int index = parameter_index(name);
        return index < 0 ? nullptr : parameters_[index].name.c_str();
    }

    HRESULT SetTechnique(D3DXHANDLE technique) override {
        int index = technique_index(technique);
        if (index < 0) return D3DERR_INVALIDCALL;
        technique_ = index;
        return D3D_OK;
    }

    // Opens a Begin/End bracket on the current technique, 0 unless SetTechnique chose another.
    // flags is ignored. The saved states start empty for this bracket.
    HRESULT Begin(UINT* passes, DWORD flags) override {
        if (began_) return D3DERR_INVALIDCALL;
        began_ = true;
        saved_states_.clear();
        if (passes) *passes = static_cast<UINT>(techniques_[technique_].passes.size());
        return D3D_OK;
    }

    HRESULT BeginPass(UINT pass) override {
        auto& passes = techniques_[technique_].passes;
        // Rejected before Begin, while another pass is still open, or for an index past the
        // technique's passes.
        if (!began_ || pass_ >= 0 || pass >= passes.size()) return D3DERR_INVALIDCALL;
        pass_ = static_cast<int>(pass);
        for (const auto& [state, value] : passes[pass].states) {
            // Only the first value seen for each state within one Begin/End is saved, so End
            // restores the value from before Begin. For example, pass 0 setting a state to 1 and
            // pass 1 setting it to 2 still restore the original value.
            bool saved = std::any_of(saved_states_.begin(), saved_states_.end(),
                                     [state = state](const auto& entry) { return entry.first == state; });
            if (!saved) {
                DWORD current = 0;
                device_->GetRenderState(state, &current);
                saved_states_.emplace_back(state, current);
            }
            device_->SetRenderState(state, value);
        }
        // The device's context is made current before the program is bound, registered as the
        // effect's program, and given its changed parameters.
        device_->make_current();
        device_->use_program(passes[pass].program);
        device_->set_effect_program(passes[pass].program);
        upload(passes[pass]);
        return D3D_OK;
    }

    HRESULT CommitChanges() override {
        // Outside a pass there is nothing to upload yet: the values go up when
        // the next pass begins (the game-play scene resets its colours so).
        if (pass_ < 0) return D3D_OK;
        // Only parameters changed since this pass last uploaded are sent again.
        Pass& pass = techniques_[technique_].passes[pass_];
        device_->make_current();
        device_->use_program(pass.program);
        upload(pass);
        return D3D_OK;
    }

    HRESULT EndPass() override {
        if (pass_ < 0) return D3DERR_INVALIDCALL;
        // Render states stay as this pass set them; only End restores them.
        pass_ = -1;
        device_->set_effect_program(0);
        return D3D_OK;
    }

    HRESULT End() override {
        if (!began_) return D3DERR_INVALIDCALL;
        began_ = false;
        pass_ = -1;
        device_->set_effect_program(0);
        // States are restored in the order they were first saved.
        for (const auto& [state, value] : saved_states_) device_->SetRenderState(state, value);
        saved_states_.clear();
        return D3D_OK;
    }

    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override {
        if (!matrix) return D3DERR_INVALIDCALL;
        // The matrix's 16 floats are passed row by row.
        return set(parameter, &matrix->m[0][0], 16);
    }

    HRESULT SetFloat(D3DXHANDLE parameter, float value) override { return set(parameter, &value, 1); }

    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override {
        if (!vector) return D3DERR_INVALIDCALL;
        const float values[4] = {vector->x, vector->y, vector->z, vector->w};
        return set(parameter, values, 4);
    }

    HRESULT GetFloat(D3DXHANDLE parameter, float* value) override {
        int index = parameter_index(parameter);
        if (index < 0 || !value) return D3DERR_INVALIDCALL;
        *value = parameters_[index].value[0];
        return D3D_OK;
    }

    HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) override {
        int index = parameter_index(parameter);
        if (index < 0 || !vector) return D3DERR_INVALIDCALL;
        // All four components are read even for a float parameter; those it does not use stay
        // zero.
        const auto& value = parameters_[index].value;
        *vector = D3DXVECTOR4(value[0], value[1], value[2], value[3]);
        return D3D_OK;
    }

    // GL keeps programs and uniforms across what would be a lost device.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    int technique_index(const char* name) const {
        if (!name) return -1;
        for (size_t i = 0; i < techniques_.size(); ++i) {
            if (techniques_[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    int parameter_index(const char* name) const {
        if (!name) return -1;
        for (size_t i = 0; i < parameters_.size(); ++i) {
            if (std::strcmp(parameters_[i].name.c_str(), name) == 0) return static_cast<int>(i);
        }
        return -1;
    }

    // Copies min(count, floats) values. SetVector on a float parameter stores only x, and SetFloat
    // on a vec4 changes only its first component.
    HRESULT set(const char* name, const float* values, int count) {
        int index = parameter_index(name);
        if (index < 0) return D3DERR_INVALIDCALL;
        Parameter& parameter = parameters_[index];
        int used = std::min(count, parameter.floats);
        // Once a parameter has been set, rewriting the same values keeps its version, so no pass
        // re-uploads it.
        if (parameter.version != 0 && std::equal(values, values + used, parameter.value.begin())) return D3D_OK;
        std::copy(values, values + used, parameter.value.begin());
        // The counter is shared by all parameters and only grows, so every pass sees each change
        // exactly once.
        parameter.version = ++version_counter_;
        return D3D_OK;
    }

    // Sends the parameters that changed since this pass last saw them.
    void upload(Pass& pass) {
        for (auto& uniform : pass.uniforms) {
            const Parameter& parameter = parameters_[uniform.parameter];
            // A GL program keeps its uniform values, so an equal version means this pass's program
            // already holds the value. Each pass tracks versions separately: a change made during
            // pass 0 is uploaded again when pass 1 begins.
            if (parameter.version == uniform.uploaded) continue;
            uniform.uploaded = parameter.version;
            const float* v = parameter.value.data();
            switch (parameter.floats) {
                case 1: glUniform1f(uniform.location, v[0]); break;
                case 2: glUniform2f(uniform.location, v[0], v[1]); break;
                case 3: glUniform3f(uniform.location, v[0], v[1], v[2]); break;
                case 4: glUniform4f(uniform.location, v[0], v[1], v[2], v[3]); break;
                // The rows of a row-vector matrix become the columns of GL's, so
                // "matrix * vector" in GLSL is "vector · matrix" in D3DX terms.
                case 16: glUniformMatrix4fv(uniform.location, 1, GL_FALSE, v); break;
                // Any other component count is marked as uploaded but never sent.
                default: break;
            }
        }
    }

    Device* device_;
    std::vector<Parameter> parameters_;
    std::vector<Technique> techniques_;
    size_t technique_ = 0;
    bool began_ = false;
    // -1 while no pass is open.
    int pass_ = -1;
    std::uint64_t version_counter_ = 0;
    // State and value pairs saved from the device, restored at End.
    RenderStates saved_states_;
};

class TextBuffer final : public RefCounted<ID3DXBuffer> {
public:
    explicit TextBuffer(std::string text) : text_(std::move(text)) {}
    void* GetBufferPointer() override { return text_.data(); }
    // The size counts the terminating null that std::string keeps after its text.
    DWORD GetBufferSize() override { return static_cast<DWORD>(text_.size() + 1); }

private:
    std::string text_;
};

HRESULT fail_with(ID3DXBuffer** errors, const std::string& text) {
    // The error buffer is optional. Every failure through here returns D3DXERR_INVALIDDATA.
    if (errors) *errors = new TextBuffer(text);
    return D3DXERR_INVALIDDATA;
}

}  // namespace
}  // namespace platform::d3d9

HRESULT WINAPI D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO* defines,
                                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                                         ID3DXEffect** effect, ID3DXBuffer** errors) {
    using namespace platform::d3d9;
    // Cleared first so it is null on every path except a failure reported through fail_with.
    // defines, include, flags and pool are not used.
    if (errors) *errors = nullptr;
    if (!device || !file || !effect) return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::ifstream in(native_path(file));
    // A missing or unreadable file returns NOTFOUND with no error text.
    if (!in) return D3DERR_NOTFOUND;
    EffectSource source;
    std::string error;
    if (!read_effect_source(in, file, source, error)) return fail_with(errors, error);

    // The device is assumed to be this library's own Device.
    auto* gl_device = static_cast<Device*>(device);
    // Programs must be built in the device's context, so it is made current first.
    gl_device->make_current();
    std::vector<Parameter> parameters;
    // One parameter for each uniform the effect declares, all starting with version 0, never set.
    for (const EffectUniform& uniform : effect_uniforms(source)) {
        Parameter parameter;
        parameter.name = uniform.name;
        parameter.floats = uniform.floats;
        parameters.push_back(parameter);
    }
    const std::string& common = source.common;
    const auto& techniques = source.techniques;

    std::vector<Technique> built;
    // Lets go of every program built so far, the unfinished technique's too.
    auto discard = [&](const Technique& unfinished) {
        for (const auto& technique : built) {
            for (const auto& pass : technique.passes) glDeleteProgram(pass.program);
        }
        for (const auto& pass : unfinished.passes) glDeleteProgram(pass.program);
    };
    for (const auto& technique : techniques) {
        Technique compiled;
        compiled.name = technique.name;
        for (size_t i = 0; i < technique.passes.size(); ++i) {
            const EffectPassSource& pass_source = technique.passes[i];
            Pass pass;
            std::string message;
            if (!read_render_states(pass_source.states, file, pass.states, message)) {
                discard(compiled);
                return fail_with(errors, message);
            }
            // Each shader gets the prelude and the common section ahead of its own source.
            std::string prefix = std::string(shader_prelude) + common;
            std::string log;
            // build_program returns 0 on failure and fills log, which becomes the error text after
            // the file, technique and pass index.
            const GLuint program = build_program(prefix + pass_source.vertex, prefix + pass_source.fragment, log);
            if (!program) {
                discard(compiled);
                return fail_with(errors, std::string(file) + ": technique " + technique.name + " pass " +
                                             std::to_string(i) + ": " + log);
            }
            pass.program = program;
            // Only uniforms the linked program actually has get a location. glGetUniformLocation
            // returns -1 for the rest, and those are left out of this pass.
            for (size_t p = 0; p < parameters.size(); ++p) {
                GLint location = glGetUniformLocation(program, parameters[p].name.c_str());
                if (location >= 0) pass.uniforms.push_back(PassUniform{p, location, 0});
            }
            compiled.passes.push_back(std::move(pass));
        }
        built.push_back(std::move(compiled));
    }
    *effect = new Effect(gl_device, std::move(parameters), std::move(built));
    return D3D_OK;
}
