#pragma once
// Three publisher links kept with the publisher root; nothing reads them.
#include <string>

namespace QL {

struct ImpURLs {
    std::string moreGames;
    std::string privacypolicy;
    std::string TermsOfUse;
};

}  // namespace QL
