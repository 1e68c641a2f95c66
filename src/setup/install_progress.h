#pragma once

// What the installation window shows while a run goes: its install list
// `ListeDesInstall`, its gauge `Gauge1` and the busy pointer. The core runs
// reach the window only through this.

#include <string>
#include <vector>

namespace kestrane::setup {

class SuiviInstallation {
public:
    virtual ~SuiviInstallation() = default;
    // Replaces the entries of the install list (file names of "\arch\").
    virtual void remplace_liste(const std::vector<std::string>& entrees) = 0;
    virtual void jauge_maximum(int maximum) = 0;
    // Sets the gauge and repaints it at once.
    virtual void jauge_position(int position) = 0;
    virtual void pointeur_occupe(bool occupe) = 0;
    // False once the user asked the run to stop (a Ctrl-C on the command
    // line): the file under way is left as it was and no other is started.
    virtual bool continuer() { return true; }
};

// The mouse pointer of a window: busy while a run works.
class PointeurSouris {
public:
    virtual ~PointeurSouris() = default;
    virtual void occupe(bool oui) = 0;
};

}  // namespace kestrane::setup
