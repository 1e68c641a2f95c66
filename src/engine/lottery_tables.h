#pragma once

// The lottery working area of a perceptron, filled by the lottery analysis.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrane::engine {

// One entry of a table: the lines counted with k good numbers, without and
// with the complementary number; the first nine line numbers are listed.
struct TCompteLoto {
    std::int16_t iNb = 0;
    std::string sLignes;
    std::int16_t iNbCompl = 0;
    std::string sLignesCompl;
};

// The lottery working area: three tables indexed by the number of good
// numbers (0..S) and the bets shown for the last line.
struct TLoto {
    std::vector<TCompteLoto> arCompte2G;
    std::vector<TCompteLoto> arCompte2T;
    std::vector<TCompteLoto> arCompteRnd;
    std::string sPrevision1;
    std::string sPrevision2;
};

}  // namespace kestrane::engine
