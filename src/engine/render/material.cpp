/*
 * Reads the fields of a material and checks their ranges, and makes a picture imply stretching.
 */
#include "engine/render/material.h"

#include "engine/core/content.h"

namespace Engine {

void Material::Describe(Fields& fields) {
    if (fields("texture", texture)) {
        Resources::Definition({"textures", ResourceFolder::Library}, texture, fields.data()["texture"]);
    }
    if (fields("picture", picture)) {
        fields.Expect(Content::Find(picture).has_value(), "picture", "a file of the content, such as icons/paw.svg");
    }
    fields("tile", tile);
    fields("stretched", stretched);
    // Has to follow the reading of both fields: a picture is stretched even if the data says
    // false.
    stretched |= !picture.empty();
    fields("color", color);
    fields("emission", emission);
    fields("blend", blend);
    fields("twoSided", twoSided);
    fields.Expect(tile > 0, "tile", "a positive length");
    fields.Expect(emission >= 0 && emission <= 2, "emission", "a number from 0 to 2");
}

}  // namespace Engine
