#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kestrane::quotes {

// Why a store operation failed; texte is a French sentence fit to show the user.
struct ErreurBase {
    enum class Nature {
        FichierAbsent,       // the database file does not exist
        PasUneBase,          // the file exists but is not a database
        TableAbsente,        // the database lacks a table the operation needs
        ColonneAbsente,      // a column named by the caller is not in the table
        Verrouille,          // another program holds the file
        LectureSeule,        // the file or its folder cannot be written
        ValeurIncompatible,  // a value does not convert to its column's kind
        CodeRefuse,          // a stock code or folder name that is not a plain file name
        Autre,
    };
    Nature nature = Nature::Autre;
    std::string texte;
};

// A value or the reason there is none. Store routines never throw.
template <class T = std::monostate>
class Resultat {
public:
    Resultat(T valeur) : contenu_(std::in_place_index<0>, std::move(valeur)) {}
    Resultat(ErreurBase erreur) : contenu_(std::in_place_index<1>, std::move(erreur)) {}

    bool ok() const { return contenu_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& valeur() & { return std::get<0>(contenu_); }
    const T& valeur() const& { return std::get<0>(contenu_); }
    T&& valeur() && { return std::get<0>(std::move(contenu_)); }
    T* operator->() { return &valeur(); }
    const T* operator->() const { return &valeur(); }
    T& operator*() & { return valeur(); }
    const T& operator*() const& { return valeur(); }

    // Only when !ok().
    const ErreurBase& erreur() const { return std::get<1>(contenu_); }

private:
    std::variant<T, ErreurBase> contenu_;
};

using Statut = Resultat<std::monostate>;

inline Statut reussi() { return Statut(std::monostate{}); }

}  // namespace kestrane::quotes
