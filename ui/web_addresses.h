#pragma once
// The maker's web site and the campaign tags that tell its statistics where a visit came from.

#include <string>
#include <string_view>

inline constexpr std::string_view kMakerSite = "https://www.lexiweave.example";

inline std::string BannerUrl() {
    return std::string(kMakerSite) +
           "?utm_source=LEXIWEAVE_APP_BANNER&utm_medium=LEXIWEAVE_APP_BANNER"
           "&utm_campaign=LEXIWEAVE_APP";
}

inline std::string TextLinkUrl() {
    return std::string(kMakerSite) +
           "?utm_source=LEXIWEAVE_APP_LINK&utm_medium=LEXIWEAVE_APP_LINK"
           "&utm_campaign=LEXIWEAVE_APP";
}
