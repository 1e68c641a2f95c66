#include "app/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kestrane::app {

namespace {

std::function<void()>& fin_programme() {
    static std::function<void()> fin;
    return fin;
}

}  // namespace

void Terminer_programme() {
    if (fin_programme()) {
        fin_programme()();
        return;
    }
    // Databases and files are closed after each operation, so nothing is lost
    // by leaving now, even from inside a run or a modal window.
    std::fflush(nullptr);
    std::_Exit(0);
}

std::function<void()> remplace_fin_programme(std::function<void()> fin) {
    return std::exchange(fin_programme(), std::move(fin));
}

}  // namespace kestrane::app
