#pragma once

#include "game/game.h"

namespace Game {

/// The keys of `links` in the services settings. `storeDetails` is followed by the application's identifier.
NAMED_ENUM(ExternalLink, privacy, userAgreement, twitter, facebook, instagram, youtube, discord, merchandise,
           makerStore, nextChapter, storeDetails);

/// Empty when it is not set.
std::string AddressOf(ExternalLink link);
/// Does nothing when the address is not set.
void OpenLink(ExternalLink link);

/// Keeps its object, a link button, hidden while the link has no address.
class HideWithoutAddress : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("link", link_); }

private:
    void OnEnable() override;

    ExternalLink link_ = ExternalLink::privacy;
};

}  // namespace Game
