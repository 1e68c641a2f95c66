#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/process_settings.h"
#include "charts/analyse.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"
#include "forecast/range_file.h"
#include "ui/message_service.h"

namespace kestrane::charts {

// The trading days of a stock over a period, as the chart counts them.
struct SeancesPeriode {
    int nombre = 0;  // R: rows of the period
};

// Where the chart's data come from: the stock's quote file and its learning
// and dates files in "\ia\".
class SourceDonneesGraphique {
public:
    virtual ~SourceDonneesGraphique() = default;
    // The quotes of the period debut..fin (yyyymmdd, both included); nullopt
    // when the stock has no quote file. A store failure is shown through the
    // message service and also gives nullopt.
    virtual std::optional<SeancesPeriode> seances(std::string_view code, long debut_amj, long fin_amj) = 0;
    // The lines of the learning file; nullopt when it is missing or empty.
    virtual std::optional<std::vector<std::string>> lignes_apprentissage(std::string_view code) = 0;
    // The dates (yyyymmdd) of the dates file, oldest first; empty when missing.
    virtual std::vector<double> dates(std::string_view code) = 0;
    // The volume of each learned day of `dates` (the dates file), in the same
    // order, adjusted with the division factor that adjusted the learning
    // file's closes; 0 for a day the quote file no longer holds.
    virtual std::vector<double> volumes(std::string_view code, const std::vector<double>& dates) = 0;
};

// The files below an application folder.
class SourceFichiers : public SourceDonneesGraphique {
public:
    SourceFichiers(std::filesystem::path dossier_application, ui::MessageService& messages)
        : dossier_(std::move(dossier_application)), messages_(messages) {}
    std::optional<SeancesPeriode> seances(std::string_view code, long debut_amj, long fin_amj) override;
    std::optional<std::vector<std::string>> lignes_apprentissage(std::string_view code) override;
    std::vector<double> dates(std::string_view code) override;
    std::vector<double> volumes(std::string_view code, const std::vector<double>& dates) override;

private:
    std::filesystem::path dossier_;
    ui::MessageService& messages_;
};

// The chart tab's fields that the "Affichage" button reads.
struct AffichageEntrees {
    bool Prevision_de_courbe = false;  // a learning model exists for the stock
    std::string txtCodeSicovamGraph;   // current row of the market list
    std::string TxtCodeSicovam;        // the chosen stock
    std::string txtdate1;              // dd/mm/yyyy
    std::string txtDate2;
    std::string txtNbrejourPeriode = "1";  // forecast horizon
    // The kept range of the stock's forecasts; none draws no band.
    std::optional<forecast::FourchetteGardee> fourchette;
};

// A date box the window empties (mask cleared, text emptied, mask put back) and focuses.
enum class BoiteDate { Aucune, txtdate1, txtDate2 };

struct AffichageResultat {
    bool pret = false;  // the series are ready: draw
    BoiteDate a_vider = BoiteDate::Aucune;
    int L = 0;  // lines of the learning file: txtnbreseances, txtNbreCour
    int R = 0;  // real days after the split
};

// The "Affichage" button up to the drawing: the checks with their messages,
// the real days R and the lines L, the price series from the learning file,
// the dates from the dates file, and the second graph. Updates txtmoyenne1 and
// txtNbrecourbes in the settings as the window does.
AffichageResultat prepare_affichage(const AffichageEntrees& entrees, ChartSettings& reglages, DaySeries& jours,
                                    IndicatorSeries& indicateurs, SourceDonneesGraphique& source,
                                    ui::MessageService& messages);

// The second graph's series for days 1..R from the txtGraph1 choice.
void prepare_graphe2(const ChartSettings& reglages, DaySeries& jours, IndicatorSeries& indicateurs, int r);

// The whole button: prepares, then draws the whole chart (the second graph
// and the dates too on the surfaces given for them); the frame when drawn.
// A chart of fewer than two days is drawn empty, with a message that says so.
std::optional<ChartFrame> Calcul_Click(const AffichageEntrees& entrees, ChartSettings& reglages, DaySeries& jours,
                                       IndicatorSeries& indicateurs, SourceDonneesGraphique& source,
                                       ui::MessageService& messages, ChartSurfaces surfaces,
                                       const base::ParametresAffichage& couleurs,
                                       AffichageResultat* resultat = nullptr);

// A two-line message.
struct MessageDeuxLignes {
    std::string ligne1;
    std::string ligne2;
    friend bool operator==(const MessageDeuxLignes&, const MessageDeuxLignes&) = default;
};

// What a chart setting holds.
enum class NatureReglage {
    Periode,       // an indicator period: a whole number of days, 1 or more
    TailleCase,    // point-and-figure box size: a price above 0
    Retournement,  // point-and-figure reversal: a whole number of boxes, 1 or more
};

// Checks a setting typed by the user: nullopt when it may be used, otherwise
// the two-line message to show (the caller keeps the previous value).
std::optional<MessageDeuxLignes> verifie_reglage(std::string_view texte, NatureReglage nature);
// The value of a setting the check lets through, as the check read it (a
// decimal comma or point; a period or a reversal rounded to a whole number);
// nullopt when the check refuses it. Every caller takes the value from here,
// so that what was checked is what is used.
std::optional<double> valeur_reglage(std::string_view texte, NatureReglage nature);

// Shown when the point-and-figure box size is too small for the chart's price
// range (ChartFrame::grille_trop_fine): nothing is drawn.
MessageDeuxLignes message_grille_trop_fine();

}  // namespace kestrane::charts
