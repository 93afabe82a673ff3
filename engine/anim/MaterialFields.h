#pragma once
// Material as scene data reads it: an object of its fields, for any component or asset that holds one.

#include "engine/anim/Material.h"
#include "engine/assets/FieldCodec.h"

namespace engine {

template <>
struct StructFields<Material> {
    static const std::vector<StructField<Material>>& Get() {
        static const std::vector<StructField<Material>> fields = {
            BindField("color", &Material::color),
            BindField("accentColor", &Material::accentColor),
            BindField("texture", &Material::texture),
            BindField("textureScale", &Material::textureScale),
            BindField("textureOffset", &Material::textureOffset),
            BindField("unlit", &Material::unlit),
        };
        return fields;
    }
};

}  // namespace engine
