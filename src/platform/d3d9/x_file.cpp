#include "platform/d3d9/x_file.h"
#include "platform/d3d9/x_file_tokens.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace platform::d3d9 {
namespace {

// Frames inside frames deeper than this are a broken file, not a model.
constexpr int max_frame_depth = 64;

// A row-vector affine transform, as D3DX matrices read: p' = p · M.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    bool is_identity() const {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
        return true;
    }
    Matrix then(const Matrix& next) const {
        Matrix out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out.m[r][c] = m[r][0] * next.m[0][c] + m[r][1] * next.m[1][c] + m[r][2] * next.m[2][c] +
                              m[r][3] * next.m[3][c];
        return out;
    }
};

// One mesh as the file gives it, before it joins the model.
struct MeshData {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::vector<std::uint32_t>> faces;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::vector<std::uint32_t>> normal_faces;
    bool has_normals = false;
    std::vector<std::array<float, 2>> texcoords;
    std::vector<std::uint32_t> face_materials;  // empty: every face uses material 0
    std::vector<XMaterial> materials;
    Matrix transform;
};

class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    bool read(XModel& model, std::string& error) {
        Tokenizer tokenizer(file_);
        if (!tokenizer.run(tokens_, failure_)) {
            error = where(tokenizer.error_offset()) + failure_;
            return false;
        }
        std::vector<MeshData> meshes;
        while (next_ < tokens_.size()) {
            std::string kind;
            if (!name(kind) || !data_object(kind, 0, meshes)) return fail_into(error);
        }
        if (meshes.empty()) {
            failure_ = "no mesh";
            return fail_into(error);
        }
        join(meshes, model);
        if (model.indices.empty()) {
            failure_ = "no faces";
            return fail_into(error);
        }
        return true;
    }

private:
    // --- tokens ---

    bool fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
        return false;
    }

    bool fail_into(std::string& error) {
        const size_t offset = next_ < tokens_.size() ? tokens_[next_].offset : file_.size();
        error = where(offset) + (failure_.empty() ? "unreadable" : failure_);
        return false;
    }

    std::string where(size_t offset) const {
        if (file_.size() >= 16 && file_.substr(8, 4) == "bin ") return "byte " + std::to_string(offset) + ": ";
        int line = 1;
        for (size_t i = 0; i < offset && i < file_.size(); ++i)
            if (file_[i] == '\n') ++line;
        return "line " + std::to_string(line) + ": ";
    }

    const Token* peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }
    bool at(Token::Kind kind) const { return peek() && peek()->kind == kind; }

    bool expect(Token::Kind kind) {
        if (!at(kind)) return fail(kind == Token::open ? "\"{\" expected" : "\"}\" expected");
        ++next_;
        return true;
    }

    bool name(std::string& out) {
        if (!at(Token::name)) return fail("a name expected");
        out.assign(tokens_[next_++].text);
        return true;
    }

    // An optional name (or number: names may start with a digit) before "{", then "{".
    bool open_object() {
        if (at(Token::name) || (at(Token::number) && !peek()->binary_number)) ++next_;
        return expect(Token::open);
    }

    // A decimal count or index.
    bool whole_number(std::uint32_t& out) {
        if (!at(Token::number)) return fail("a whole number expected");
        const Token& token = tokens_[next_];
        if (token.binary_number) {
            if (!token.binary_integer) return fail("a whole number expected");
            out = token.whole;
        } else {
            auto [end, result] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), out);
            if (result != std::errc() || end != token.text.data() + token.text.size()) return fail("a whole number expected");
        }
        ++next_;
        return true;
    }

    // A count of items that each take at least `tokens_each` more tokens: a
    // count the rest of the file cannot hold is refused before anything is
    // made for it.
    bool count(std::uint32_t& out, size_t tokens_each) {
        if (!whole_number(out)) return false;
        if (static_cast<std::uint64_t>(out) * tokens_each > tokens_.size() - next_) return fail("a count larger than the file");
        return true;
    }

    // A real: a binary file's float, or decimal text read as the game has
    // always read its models — the whole part and the first 15 decimals
    // apart, added in single precision — so every vertex keeps its value.
    bool real(float& out) {
        static constexpr double decimal_scale[16] = {1e-0, 1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                     1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
        if (!at(Token::number)) return fail("a number expected");
        const Token& token = tokens_[next_];
        float value = token.real;
        if (!token.binary_number) {
            // The tokenizer has checked the form: [+-] digits [. digits] [e [+-] digits].
            const std::string_view t = token.text;
            size_t p = 0;
            auto digit = [&] { return p < t.size() && t[p] >= '0' && t[p] <= '9'; };
            const bool negative = t[0] == '-';
            if (t[0] == '-' || t[0] == '+') ++p;
            std::uint64_t whole = 0;
            for (; digit(); ++p) {
                const unsigned d = static_cast<unsigned>(t[p] - '0');
                if (whole > (UINT64_MAX - d) / 10) return fail("a number too large");
                whole = whole * 10 + d;
            }
            value = static_cast<float>(whole);
            if (p < t.size() && t[p] == '.') {
                std::uint64_t fraction = 0;
                int used = 0;
                for (++p; digit(); ++p) {
                    if (used == 15) continue;
                    fraction = fraction * 10 + static_cast<unsigned>(t[p] - '0');
                    ++used;
                }
                value += static_cast<float>(static_cast<double>(fraction) * decimal_scale[used]);
            }
            if (p < t.size()) {
                ++p;  // the "e"
                const bool negative_exponent = t[p] == '-';
                if (t[p] == '-' || t[p] == '+') ++p;
                int exponent = 0;
                for (; digit(); ++p) exponent = std::min(exponent * 10 + (t[p] - '0'), 1000);
                // Zero stays zero whatever its exponent (0 × 10^999 is not infinity times zero).
                if (value != 0) value *= std::pow(10.0f, static_cast<float>(negative_exponent ? -exponent : exponent));
            }
            if (negative) value = -value;
        }
        if (!std::isfinite(value)) return fail("a number out of range");
        out = value;
        ++next_;
        return true;
    }

    bool string(std::string& out) {
        if (!at(Token::string)) return fail("a quoted name expected");
        out.assign(tokens_[next_++].text);
        if (out.find('\0') != std::string::npos) return fail("a name with a zero byte");
        return true;
    }

    // Passes over the rest of a data object or template we do not read:
    // braces are counted, not followed, so nesting costs nothing.
    bool skip_object_body() {
        for (int depth = 1; next_ < tokens_.size();) {
            const Token::Kind kind = tokens_[next_++].kind;
            if (kind == Token::open) ++depth;
            if (kind == Token::close && --depth == 0) return true;
        }
        return fail("the file ends inside a data object");
    }

    // --- the format ---

    // A data object whose kind name has been read, at any level.
    bool data_object(const std::string& kind, int depth, std::vector<MeshData>& meshes) {
        if (kind == "template") return open_object() && skip_object_body();
        if (kind == "Frame") return frame(depth + 1, meshes);
        if (kind == "Mesh") {
            meshes.emplace_back();
            return mesh(meshes.back());
        }
        if (kind == "Material") {
            // A material outside a mesh, named for meshes to refer to.
            std::string material_name;
            if (at(Token::name) || at(Token::number)) material_name.assign(tokens_[next_].text);
            if (!open_object()) return false;
            XMaterial read;
            if (!material_body(read)) return false;
            if (!material_name.empty()) named_materials_[material_name] = read;
            return true;
        }
        return open_object() && skip_object_body();
    }

    bool frame(int depth, std::vector<MeshData>& meshes) {
        if (depth > max_frame_depth) return fail("frames nested too deeply");
        if (!open_object()) return false;
        Matrix local;
        bool have_matrix = false;
        std::vector<MeshData> inside;
        while (!at(Token::close)) {
            std::string kind;
            if (!name(kind)) return false;
            if (kind == "FrameTransformMatrix") {
                if (have_matrix) return fail("a second FrameTransformMatrix");
                have_matrix = true;
                if (!open_object()) return false;
                for (auto& row : local.m)
                    for (float& value : row)
                        if (!real(value)) return false;
                if (!expect(Token::close)) return false;
            } else if (!data_object(kind, depth, inside)) {
                return false;
            }
        }
        ++next_;
        // The meshes' own frames' matrices come first, then this frame's; the
        // frames around it add theirs as they close.
        for (MeshData& m : inside) {
            m.transform = m.transform.then(local);
            meshes.push_back(std::move(m));
        }
        return true;
    }

    // A count, then that many vectors of N reals.
    template <size_t N>
    bool vectors(std::vector<std::array<float, N>>& out) {
        std::uint32_t vector_count = 0;
        if (!count(vector_count, N)) return false;
        out.resize(vector_count);
        for (auto& v : out)
            for (float& value : v)
                if (!real(value)) return false;
        return true;
    }

    // A count, then that many faces: a corner count and as many indices,
    // each below `limit` (the number of the `what`s they name).
    bool faces(std::vector<std::vector<std::uint32_t>>& out, size_t limit, const char* what) {
        std::uint32_t face_count = 0;
        if (!count(face_count, 4)) return false;
        out.resize(face_count);
        for (auto& face : out) {
            std::uint32_t corners = 0;
            if (!count(corners, 1)) return false;
            if (corners < 3) return fail("a face with fewer than three corners");
            face.resize(corners);
            for (std::uint32_t& index : face) {
                if (!whole_number(index)) return false;
                if (index >= limit) return fail(std::string("a face names a ") + what + " the mesh does not have");
            }
        }
        return true;
    }

    bool mesh(MeshData& m) {
        if (!open_object() || !vectors(m.positions) || !faces(m.faces, m.positions.size(), "vertex")) return false;

        bool have_texcoords = false, have_materials = false;
        while (!at(Token::close)) {
            std::string kind;
            if (!name(kind)) return false;
            if (kind == "MeshNormals") {
                if (m.has_normals) return fail("a second MeshNormals");
                m.has_normals = true;
                if (!mesh_normals(m)) return false;
            } else if (kind == "MeshTextureCoords") {
                if (have_texcoords) return fail("a second MeshTextureCoords");
                have_texcoords = true;
                if (!texture_coords(m)) return false;
            } else if (kind == "MeshMaterialList") {
                if (have_materials) return fail("a second MeshMaterialList");
                have_materials = true;
                if (!material_list(m)) return false;
            } else if (kind == "Frame" || kind == "Mesh") {
                return fail("a " + kind + " inside a mesh");
            } else if (!open_object() || !skip_object_body()) {
                return false;
            }
        }
        ++next_;
        return true;
    }

    bool mesh_normals(MeshData& m) {
        if (!open_object() || !vectors(m.normals) || !faces(m.normal_faces, m.normals.size(), "normal")) return false;
        if (m.normal_faces.size() != m.faces.size()) return fail("MeshNormals has another number of faces than its mesh");
        for (size_t f = 0; f < m.faces.size(); ++f)
            if (m.normal_faces[f].size() != m.faces[f].size()) return fail("a normal face with another number of corners");
        return expect(Token::close);
    }

    bool texture_coords(MeshData& m) {
        if (!open_object() || !vectors(m.texcoords)) return false;
        if (m.texcoords.size() != m.positions.size()) return fail("MeshTextureCoords has another number of vertices than its mesh");
        return expect(Token::close);
    }

    bool material_list(MeshData& m) {
        if (!open_object()) return false;
        std::uint32_t material_count = 0, index_count = 0;
        if (!count(material_count, 2) || !count(index_count, 1)) return false;
        // One index for each face, or a single one for all of them.
        if (index_count != m.faces.size() && index_count != 1) return fail("MeshMaterialList has another number of faces than its mesh");
        m.face_materials.resize(index_count);
        for (std::uint32_t& index : m.face_materials) {
            if (!whole_number(index)) return false;
            if (index >= material_count) return fail("a face names a material the list does not have");
        }
        if (index_count == 1) m.face_materials.assign(m.faces.size(), m.face_materials[0]);
        while (!at(Token::close)) {
            if (at(Token::open)) {
                // "{ name }": a material given outside the mesh.
                ++next_;
                if (!at(Token::name) && !at(Token::number)) return fail("a material name expected");
                const std::string referred(tokens_[next_++].text);
                if (!expect(Token::close)) return false;
                auto found = named_materials_.find(referred);
                if (found == named_materials_.end()) return fail("no material named \"" + referred + "\"");
                m.materials.push_back(found->second);
                continue;
            }
            std::string kind;
            if (!name(kind)) return false;
            if (kind != "Material") return fail("a " + kind + " in a material list");
            if (!open_object()) return false;
            m.materials.emplace_back();
            if (!material_body(m.materials.back())) return false;
        }
        ++next_;
        if (m.materials.size() != material_count) return fail("MeshMaterialList has another number of materials than it says");
        return true;
    }

    // Inside "Material {": face colour, power, specular and emissive colours,
    // then an optional texture file name.
    bool material_body(XMaterial& out) {
        D3DMATERIAL9& d = out.material;
        d.Ambient = {0, 0, 0, 1};
        if (!real(d.Diffuse.r) || !real(d.Diffuse.g) || !real(d.Diffuse.b) || !real(d.Diffuse.a) || !real(d.Power) ||
            !real(d.Specular.r) || !real(d.Specular.g) || !real(d.Specular.b) || !real(d.Emissive.r) ||
            !real(d.Emissive.g) || !real(d.Emissive.b)) {
            return false;
        }
        d.Specular.a = 1;
        d.Emissive.a = 1;
        bool have_texture = false;
        while (!at(Token::close)) {
            std::string kind;
            if (!name(kind)) return false;
            if (kind == "TextureFilename" || kind == "TextureFileName") {
                if (have_texture) return fail("a second texture file name");
                have_texture = true;
                if (!open_object() || !string(out.texture) || !expect(Token::close)) return false;
            } else if (!open_object() || !skip_object_body()) {
                return false;
            }
        }
        ++next_;
        return true;
    }

    // --- building the model ---

    static std::array<float, 3> transform_point(const Matrix& t, const std::array<float, 3>& p) {
        std::array<float, 3> out;
        for (int c = 0; c < 3; ++c) out[c] = p[0] * t.m[0][c] + p[1] * t.m[1][c] + p[2] * t.m[2][c] + t.m[3][c];
        return out;
    }

    // Normals go through the inverse transpose: the cofactors, with the sign
    // of the determinant, made once for a mesh's transform.
    struct NormalTransform {
        float cofactor[3][3];
        float sign;

        explicit NormalTransform(const Matrix& t) {
            const auto& m = t.m;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    cofactor[r][c] = m[(r + 1) % 3][(c + 1) % 3] * m[(r + 2) % 3][(c + 2) % 3] -
                                     m[(r + 1) % 3][(c + 2) % 3] * m[(r + 2) % 3][(c + 1) % 3];
            const float determinant = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
            sign = determinant < 0 ? -1.0f : 1.0f;
        }

        // Made unit length again; a normal that cannot be stays as it was.
        std::array<float, 3> operator()(const std::array<float, 3>& n) const {
            std::array<float, 3> out;
            for (int c = 0; c < 3; ++c)
                out[c] = sign * (n[0] * cofactor[0][c] + n[1] * cofactor[1][c] + n[2] * cofactor[2][c]);
            const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
            if (!(length > 0) || !std::isfinite(length)) return n;
            for (float& v : out) v /= length;
            return out;
        }
    };

    static void join(std::vector<MeshData>& meshes, XModel& model) {
        // Every mesh's materials in turn make the subsets; a mesh without a
        // material list draws in mid grey, as such models always have.
        for (MeshData& m : meshes) {
            if (m.materials.empty()) {
                XMaterial grey;
                grey.material.Diffuse = {0.5f, 0.5f, 0.5f, 1};
                grey.material.Ambient = grey.material.Specular = grey.material.Emissive = {0, 0, 0, 1};
                m.materials.push_back(grey);
            }
            const NormalTransform normal_transform(m.transform);
            // The mesh's faces sorted into its materials, in their order.
            std::vector<std::vector<std::uint32_t>> faces_of(m.materials.size());
            for (std::uint32_t f = 0; f < m.faces.size(); ++f) {
                const std::uint32_t material = m.face_materials.empty() ? 0 : m.face_materials[f];
                if (material < faces_of.size()) faces_of[material].push_back(f);
            }
            for (size_t material = 0; material < m.materials.size(); ++material) {
                model.materials.push_back(m.materials[material]);
                XModel::Subset range;
                range.face_start = static_cast<std::uint32_t>(model.indices.size() / 3);
                range.vertex_start = static_cast<std::uint32_t>(model.vertices.size());
                for (std::uint32_t f : faces_of[material]) add_face(m, normal_transform, f, model);
                range.face_count = static_cast<std::uint32_t>(model.indices.size() / 3) - range.face_start;
                range.vertex_count = static_cast<std::uint32_t>(model.vertices.size()) - range.vertex_start;
                model.subsets.push_back(range);
            }
        }
    }

    // Face f of the mesh as triangles, each corner a vertex of its own.
    static void add_face(const MeshData& m, const NormalTransform& normal_transform, std::uint32_t f,
                         XModel& model) {
        const bool moved = !m.transform.is_identity();
        const auto& face = m.faces[f];
        // A fan from the first corner: (0, 1, 2), (0, 2, 3), …
        for (size_t k = 2; k < face.size(); ++k) {
            for (size_t corner : {size_t{0}, k - 1, k}) {
                const std::uint32_t index = face[corner];
                XVertex v{};
                std::array<float, 3> p = m.positions[index];
                if (moved) p = transform_point(m.transform, p);
                std::copy(p.begin(), p.end(), v.position);
                if (m.has_normals) {
                    std::array<float, 3> n = m.normals[m.normal_faces[f][corner]];
                    if (moved) n = normal_transform(n);
                    std::copy(n.begin(), n.end(), v.normal);
                }
                if (!m.texcoords.empty()) {
                    v.texcoord[0] = m.texcoords[index][0];
                    // v turned over twice, as the game's models have always been
                    // read: 1 − (1 − v) keeps their last bit as it was.
                    v.texcoord[1] = 1.0f - (1.0f - m.texcoords[index][1]);
                }
                model.indices.push_back(static_cast<std::uint32_t>(model.vertices.size()));
                model.vertices.push_back(v);
            }
        }
    }

    std::string_view file_;
    std::vector<Token> tokens_;
    size_t next_ = 0;
    std::string failure_;
    std::map<std::string, XMaterial> named_materials_;
};

}  // namespace

bool read_x_file(std::string_view text, XModel& model, std::string& error) {
    model = XModel{};
    return Reader(text).read(model, error);
}

}  // namespace platform::d3d9
