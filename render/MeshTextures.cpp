/*
 * Holds the named procedural textures as layers of one GL array texture and paints each on first
 * use. Create sizes the array from the first texture and fills all layers with white; Layer then
 * turns a name into a layer number, 0 being plain white. Create has to run first: a name asked for
 * earlier would be recorded as unknown, and emplace would not replace that entry.
 */
#include "render/MeshTextures.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/Log.h"
#include "render/ProceduralTextures.h"

namespace hayride::render {

MeshTextures::~MeshTextures() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void MeshTextures::Create() {
    std::vector<std::string_view> names = KnownTextureNames();
    TextureImage probe = *PaintTexture(names.front());
    size_ = probe.width;
    // Counts a full mipmap chain down to 1 by 1: a size of 256 gives 9 levels.
    int levels = 1;
    while ((size_ >> levels) > 0) ++levels;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, size_, size_,
                   static_cast<GLsizei>(names.size() + 1));
    // Layer 0 stands in for an empty, unknown or wrongly sized texture.
    std::vector<uint8_t> white(static_cast<size_t>(size_ * size_ * 4), 255);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, size_, size_, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    white.data());
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Every layer is painted (white where unused) so that mipmapping one layer leaves none undefined.
    for (size_t i = 0; i < names.size(); ++i) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i + 1), size_, size_, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, white.data());
        layers_.emplace(std::string(names[i]), -static_cast<float>(i + 1));  // negative: not painted yet
    }
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

float MeshTextures::Layer(const std::string& name) {
    if (name.empty()) return 0;
    auto it = layers_.find(name);
    if (it == layers_.end()) {
        engine::Log::Warning("renderer: unknown texture '" + name + "', drawn as plain colour");
        // Remembered as 0, so the warning appears once per name.
        layers_.emplace(name, 0.0f);
        return 0;
    }
    if (it->second < 0) {
        // The sign is cleared first, so painting is attempted once, whether or not it succeeds.
        it->second = -it->second;
        auto image = PaintTexture(name);
        if (image && image->width == size_ && image->height == size_) {
            glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(it->second), size_, size_, 1,
                            GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
            // Regenerates the smaller levels of the whole array, not just of this layer.
            glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
        } else {
            engine::Log::Warning("renderer: texture '" + name + "' is not " + std::to_string(size_) +
                                 " pixels square, drawn as plain colour");
            it->second = 0;
        }
    }
    return it->second;
}

}  // namespace hayride::render
