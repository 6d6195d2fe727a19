#pragma once
// The id sheets of the publisher's games; created empty by AssignAdIds, not used.
#include <vector>

#include "publisher/boot/QL_ProfileJsonFormate.h"

struct QL_Profile {
    std::vector<QL_ProfileJsonFormate> root;
};
