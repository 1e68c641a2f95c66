/*
 * Recording doubles for the ui interfaces: each override appends what it receives to a public
 * member for tests to inspect, in call order, and the message service also answers questions from
 * a queue.
 */
#include "support/recording.h"

namespace kestrane::testing {

bool RecordingReportList::add_line(const std::string& text) {
    // At capacity the line is refused with false. With capacity 2, a third add fails and lines
    // keeps two entries.
    if (lines.size() >= capacity_) return false;
    lines.push_back(text);
    return true;
}

void RecordingReportList::remove_last_line() {
    // Removing from an empty list does nothing.
    if (!lines.empty()) lines.pop_back();
}

void RecordingProgressLabel::set_caption(const std::string& text) {
    text_ = text;
    // updates counts every call, so setting the same text twice gives 2 and leaves two identical
    // entries in captions.
    ++updates;
    captions.push_back(text);
}

void RecordingCanvas::set_user_scale(double left, double top, double right, double bottom) {
    // Scale keeps its four bounds in x1, y1, x2, y2, so tests read them back by position.
    calls.push_back({DrawCall::Kind::Scale, left, top, right, bottom, {}, false, {}});
}

void RecordingCanvas::clear() { calls.push_back({DrawCall::Kind::Clear, 0, 0, 0, 0, {}, false, {}}); }

void RecordingCanvas::set_background(base::Colour colour) {
    calls.push_back({DrawCall::Kind::Background, 0, 0, 0, 0, colour, false, {}});
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, base::Colour colour) {
    calls.push_back({DrawCall::Kind::Line, x1, y1, x2, y2, colour, false, {}});
}

void RecordingCanvas::rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) {
    calls.push_back({DrawCall::Kind::Rectangle, x1, y1, x2, y2, colour, filled, {}});
}

void RecordingCanvas::circle(double cx, double cy, double radius, base::Colour colour) {
    // A circle keeps its radius in x2 and leaves y2 at zero.
    calls.push_back({DrawCall::Kind::Circle, cx, cy, radius, 0, colour, false, {}});
}

void RecordingCanvas::text(double x, double y, const std::string& text, base::Colour colour) {
    calls.push_back({DrawCall::Kind::Text, x, y, 0, 0, colour, false, text});
}

std::size_t RecordingCanvas::count(DrawCall::Kind kind) const {
    std::size_t n = 0;
    for (const auto& c : calls) n += c.kind == kind;
    return n;
}

void RecordingMessageService::affiche_message(const std::string& ligne1, const std::string& ligne2) {
    shown.push_back({ligne1, ligne2, false});
}

bool RecordingMessageService::demande_confirmation(const std::string& ligne1, const std::string& ligne2) {
    // The question is recorded before it is answered, so it appears in shown even when
    // default_answer is returned.
    shown.push_back({ligne1, ligne2, true});
    if (answers.empty()) return default_answer;
    const bool reponse = answers.front();
    answers.pop_front();
    return reponse;
}

void RecordingMessageService::affiche_boite_message(const std::string& text, const std::string& title,
                                                    ui::IconeBoite icon) {
    boxes.push_back({text, title, icon});
}

// Stores the box count at this reset, so a value of 0 means the pointer was reset before any box
// was shown.
void RecordingMessageService::remet_pointeur_normal() { pointer_resets_before_box.push_back(boxes.size()); }

}  // namespace kestrane::testing
