/*
 * Turns a "NAME=VALUE" text into a call of the matching perceptron setter. A function-local map,
 * built once on first use, ties each accepted property name to a closure made by one of four
 * templates, for booleans, bounded integers, floats and text. Each closure parses the value text
 * and calls the setter through a member pointer only when parsing succeeds. AppliquerReglage
 * splits the text, finds the closure and turns each failure into a message.
 */
#include "cli/perceptron_settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <system_error>

#include "cli/command_arguments.h"

namespace kestrane::cli {

namespace {

// Strips one leading '+', which from_chars does not accept, then requires the whole text to parse,
// so "0.3x" and "+" fail. The value is read as a double so that "1e39", finite there but above the
// float maximum, is refused instead of becoming infinite; NaN and infinity are refused too.
bool lire_reel(std::string_view texte, float& valeur) {
    if (!texte.empty() && texte.front() == '+') texte.remove_prefix(1);
    double v = 0.0;
    const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    if (ec != std::errc{} || fin != texte.data() + texte.size() || texte.empty()) return false;
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    valeur = static_cast<float>(v);
    return true;
}

// Spellings are matched exactly, so "True" or "OUI" fail, and on failure valeur is left unchanged.
// "-1" counts as true.
bool lire_booleen(std::string_view texte, bool& valeur) {
    if (texte == "1" || texte == "-1" || texte == "true" || texte == "vrai" || texte == "oui") {
        valeur = true;
        return true;
    }
    if (texte == "0" || texte == "false" || texte == "faux" || texte == "non") {
        valeur = false;
        return true;
    }
    return false;
}

using Reglage = std::function<bool(engine::ClsPerceptronMC&, std::string_view)>;

template <typename Setter>
Reglage booleen(Setter setter) {
    return [setter](engine::ClsPerceptronMC& p, std::string_view t) {
        bool v = false;
        // An unreadable value leaves the property as it was.
        if (!lire_booleen(t, v)) return false;
        (p.*setter)(v);
        return true;
    };
}

template <typename Entier, typename Setter>
Reglage entier(Setter setter) {
    return [setter](engine::ClsPerceptronMC& p, std::string_view t) {
        std::int64_t v = 0;
        // The text is checked by lit_entier against the limits of Entier, for example -32768 and
        // 32767 for std::int16_t.
        if (!lit_entier(t, std::numeric_limits<Entier>::min(), std::numeric_limits<Entier>::max(), v)) return false;
        (p.*setter)(static_cast<Entier>(v));
        return true;
    };
}

template <typename Setter>
Reglage reel(Setter setter) {
    return [setter](engine::ClsPerceptronMC& p, std::string_view t) {
        float v = 0.0F;
        if (!lire_reel(t, v)) return false;
        (p.*setter)(v);
        return true;
    };
}

template <typename Setter>
Reglage texte(Setter setter) {
    // Any text is taken, the empty one included, so this kind of setter never reports a bad value.
    return [setter](engine::ClsPerceptronMC& p, std::string_view t) {
        (p.*setter)(std::string(t));
        return true;
    };
}

// The properties a command may set by name. The layers, the paths and the
// window's controls come from their own options; bPause is left out because
// nothing on a terminal could lift a pause.
const std::map<std::string, Reglage, std::less<>>& ReglagesPerceptron() {
    using engine::ClsPerceptronMC;
    using B = void (ClsPerceptronMC::*)(bool);
    using I = void (ClsPerceptronMC::*)(std::int16_t);
    using L = void (ClsPerceptronMC::*)(std::int32_t);
    using R = void (ClsPerceptronMC::*)(float);
    using S = void (ClsPerceptronMC::*)(const std::string&);
    // Function-local static, built on the first call; std::less<> lets find take the string_view
    // name without building a string. Each static_cast picks the setter overload of the required
    // signature out of the property's name.
    static const std::map<std::string, Reglage, std::less<>> reglages = {
        {"bReinitialiserPoids", booleen(static_cast<B>(&ClsPerceptronMC::bReinitialiserPoids))},
        {"bNormalisationIndep", booleen(static_cast<B>(&ClsPerceptronMC::bNormalisationIndep))},
        {"bGraphique", booleen(static_cast<B>(&ClsPerceptronMC::bGraphique))},
        {"bModeLoto", booleen(static_cast<B>(&ClsPerceptronMC::bModeLoto))},
        {"bModeOCR", booleen(static_cast<B>(&ClsPerceptronMC::bModeOCR))},
        {"bTracerSortieFctEntree", booleen(static_cast<B>(&ClsPerceptronMC::bTracerSortieFctEntree))},
        {"iNbPixelsLarg", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbPixelsLarg))},
        {"iNbPixelsHaut", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbPixelsHaut))},
        {"iNbLignesAPredire", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbLignesAPredire))},
        {"iNbLignesAIgnorerAuDebut", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbLignesAIgnorerAuDebut))},
        {"bFenetreGlissante", booleen(static_cast<B>(&ClsPerceptronMC::bFenetreGlissante))},
        {"iNbSortiesSignif", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbSortiesSignif))},
        {"bStop", booleen(static_cast<B>(&ClsPerceptronMC::bStop))},
        {"bModeRapide", booleen(static_cast<B>(&ClsPerceptronMC::bModeRapide))},
        {"rFreqAffichagePourcent", reel(static_cast<R>(&ClsPerceptronMC::rFreqAffichagePourcent))},
        {"rToleranceErr", reel(static_cast<R>(&ClsPerceptronMC::rToleranceErr))},
        {"lNbIterations", entier<std::int32_t>(static_cast<L>(&ClsPerceptronMC::lNbIterations))},
        {"rTauxResultatMin", reel(static_cast<R>(&ClsPerceptronMC::rTauxResultatMin))},
        {"rTauxErreurMax", reel(static_cast<R>(&ClsPerceptronMC::rTauxErreurMax))},
        {"iTypeFctActivation", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iTypeFctActivation))},
        {"iNbTentativesMin", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbTentativesMin))},
        {"iNbTentativesMax", entier<std::int16_t>(static_cast<I>(&ClsPerceptronMC::iNbTentativesMax))},
        {"rCoeffAjustPoid", reel(static_cast<R>(&ClsPerceptronMC::rCoeffAjustPoid))},
        {"rCoeffSignalXErr", reel(static_cast<R>(&ClsPerceptronMC::rCoeffSignalXErr))},
        {"rGainSignal", reel(static_cast<R>(&ClsPerceptronMC::rGainSignal))},
        {"rInitPoidsMin", reel(static_cast<R>(&ClsPerceptronMC::rInitPoidsMin))},
        {"rInitPoidsMax", reel(static_cast<R>(&ClsPerceptronMC::rInitPoidsMax))},
        {"sFormatSignal", texte(static_cast<S>(&ClsPerceptronMC::sFormatSignal))},
        {"lNbLignesApprentissageMax",
         entier<std::int32_t>(static_cast<L>(&ClsPerceptronMC::lNbLignesApprentissageMax))},
    };
    return reglages;
}

}  // namespace

bool AppliquerReglage(engine::ClsPerceptronMC& reseau, std::string_view affectation, std::string& probleme) {
    // Splits on the first '=', so "sFormatSignal=a=b" sets the text "a=b", while "=5" gives an
    // empty name that is reported as unknown.
    const auto egal = affectation.find('=');
    if (egal == std::string_view::npos) {
        probleme = "--set needs NAME=VALUE, got \"" + std::string(affectation) + "\"";
        return false;
    }
    const std::string_view nom = affectation.substr(0, egal);
    const std::string_view valeur = affectation.substr(egal + 1);
    const auto& reglages = ReglagesPerceptron();
    // Names are matched exactly, case included.
    const auto it = reglages.find(nom);
    if (it == reglages.end()) {
        probleme = "unknown property \"" + std::string(nom) + "\"";
        return false;
    }
    // An empty value, as in "bStop=", still reaches the parser and is refused by the boolean and
    // float parsers.
    if (!it->second(reseau, valeur)) {
        probleme = "bad value \"" + std::string(valeur) + "\" for " + std::string(nom);
        return false;
    }
    return true;
}

}  // namespace kestrane::cli
