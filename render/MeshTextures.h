#pragma once
// The painted textures of meshes in one array texture: layer 0 is plain white (untextured materials),
// each known name gets a layer painted on its first use. A frame binds it once and a draw picks its
// layer by a uniform: changing the bound texture between draws makes a software rasteriser finish
// the queued drawing before it goes on, a stall of several milliseconds a frame. Sampled bilinear from
// the nearest mipmap: trilinear filtering of an array costs such a rasteriser half as much again.

#include <map>
#include <string>

namespace hayride::render {

class MeshTextures {
public:
    MeshTextures() = default;
    MeshTextures(const MeshTextures&) = delete;
    MeshTextures& operator=(const MeshTextures&) = delete;
    ~MeshTextures();

    // Needs the GL context current.
    void Create();
    // The texture to bind (GL_TEXTURE_2D_ARRAY).
    unsigned texture() const { return texture_; }
    // The layer of a material's texture name: 0 for none or an unknown name (logged once).
    float Layer(const std::string& name);

private:
    unsigned texture_ = 0;
    int size_ = 0;
    std::map<std::string, float, std::less<>> layers_;
};

}  // namespace hayride::render
