#include "app/identity.hpp"

int main() { return kelvora::app::kVersion[0] == '0' ? 0 : 1; }
