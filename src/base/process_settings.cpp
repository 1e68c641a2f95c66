/*
 * Keeps a single settings record per process, built on first use, and can reset it to its
 * defaults.
 */
#include "base/process_settings.h"

namespace kestrane::base {

ReglagesProcessus& reglages_processus() {
    static ReglagesProcessus reglages;
    return reglages;
}

void reinitialise_reglages_processus() { reglages_processus() = ReglagesProcessus{}; }

}  // namespace kestrane::base
