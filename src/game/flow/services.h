#pragma once

// The injected services, by name only, so that the game's headers stay light.

namespace Zavrolen::Monetization::Ads {
class IAdsManager;
class IAdsAOADisplayer;
class IAdsIVDisplayer;
class IAdsRVDisplayer;
}  // namespace Zavrolen::Monetization::Ads

namespace Zavrolen::Utils {
class ITimeAdapter;
}
namespace Zavrolen::ZEvents {
class IZEventProvider;
}
namespace Zavrolen::Data::Cloud::Analytics {
class AnalyticsManager;
}
namespace ZCrosspromo {
class ICampaignManager;
}

namespace Game {
using Zavrolen::Data::Cloud::Analytics::AnalyticsManager;
using Zavrolen::Monetization::Ads::IAdsAOADisplayer;
using Zavrolen::Monetization::Ads::IAdsIVDisplayer;
using Zavrolen::Monetization::Ads::IAdsManager;
using Zavrolen::Monetization::Ads::IAdsRVDisplayer;
using Zavrolen::Utils::ITimeAdapter;
using Zavrolen::ZEvents::IZEventProvider;
using ZCrosspromo::ICampaignManager;
}  // namespace Game
