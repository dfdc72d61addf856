#pragma once
// Developer preview of the progression panels (the --panel flag): once the play scene is up,
// the panel named opens in a chosen state so that a headless screenshot shows it. It writes the
// saved keys it needs (tutorial over, gems), so run it with a scratch --data-dir.
//
//   upgrade, upgrade-about, upgrade-levelup, hangar, hangar-info, spin, spin-reel, spin-result,
//   shop, shop-result
#include <string>

namespace sw {

class HomePreview {
public:
    static void Request(std::string what) { request_ = std::move(what); }
    static const std::string& Requested() { return request_; }
    // The panel part of the request ("spin" for "spin-reel"), or empty.
    static std::string Panel() { return request_.substr(0, request_.find('-')); }
    // What follows the panel name ("reel" for "spin-reel").
    static std::string State() {
        size_t dash = request_.find('-');
        return dash == std::string::npos ? "" : request_.substr(dash + 1);
    }

private:
    static inline std::string request_;
};

}  // namespace sw
