#pragma once
// The links a promotion card may open: the two stores' documented forms and nothing else.
//   https://play.google.com/store/apps/details?id=<package>
//   https://apps.apple.com/app/id<digits>   https://apps.apple.com/<cc>/app/<name>/id<digits>
// <package> has the usual reverse-domain shape: two or more dot-separated segments, each a
// letter followed by letters, digits or underscores, at most 150 characters in all. No other
// scheme (intent:, file:, javascript:, market:, http:), host, port, user part, fragment or query
// key passes.
#include <string_view>

class StoreLink {
  public:
    static bool isStoreLink(std::string_view url);
    static bool isPackageName(std::string_view id);
};
