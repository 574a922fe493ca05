/*
 * Looks up the address of a link by its enumerator's name and turns a missing one into an empty
 * string, which opens nothing and hides the button.
 */
#include "game/flow/external_links.h"

#include "engine/core/content.h"
#include "engine/device/links.h"

namespace Game {

std::string AddressOf(ExternalLink link) {
    const Data& address = Content::Services()["links"][NameOf(link)];
    return address.IsNull() ? std::string() : address.Text();
}

void OpenLink(ExternalLink link) {
    if (const std::string address = AddressOf(link); !address.empty()) Links::Open(address);
}

void HideWithoutAddress::OnEnable() {
    if (AddressOf(link_).empty()) object().SetActive(false);
}

}  // namespace Game
