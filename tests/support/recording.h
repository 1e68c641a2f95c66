/*
 * Declares test doubles of the ui interfaces: a report list, a progress label, an event pump, a
 * canvas and a message service, each keeping what it receives in public members that tests read
 * and may preset. The canvas turns every drawing call into a DrawCall appended to calls. The
 * message service takes answers from answers before falling back to default_answer. Nothing here
 * touches a screen.
 */
#pragma once

// Recording implementations of the interface abstractions, for tests.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/message_service.h"
#include "ui/report_list.h"

namespace kestrane::testing {

class RecordingReportList : public ui::ReportList {
public:
    // The default bound of one million lines lets ordinary tests add freely; pass a small value to
    // test refusal.
    explicit RecordingReportList(std::size_t capacity = 1000000) : capacity_(capacity) {}
    bool add_line(const std::string& text) override;
    void remove_last_line() override;
    void clear() override { lines.clear(); }
    std::size_t line_count() const override { return lines.size(); }

    std::vector<std::string> lines;

private:
    std::size_t capacity_;
};

class RecordingProgressLabel : public ui::ProgressLabel {
public:
    void set_caption(const std::string& text) override;
    std::string caption() const override { return text_; }
    // Counts set_caption calls, including repeats of the same caption.
    int updates = 0;
    // Every caption set, in order.
    std::vector<std::string> captions;

private:
    std::string text_;
};

class CountingEventPump : public ui::EventPump {
public:
    void yield() override { ++yields; }
    // Incremented by each yield, so a test can count how often the code under test yielded.
    int yields = 0;
};

struct DrawCall {
    enum class Kind { Clear, Background, Scale, Line, Rectangle, Circle, Text } kind;
    // Coordinates are reused per kind: a circle keeps its radius in x2, text uses only x1 and y1,
    // and clear leaves all four at zero.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    base::Colour colour{};
    bool filled = false;
    std::string text;
};

class RecordingCanvas : public ui::Canvas {
public:
    // The size is only reported by width and height; drawing calls are recorded without any
    // clipping to it.
    RecordingCanvas(double width = 1000, double height = 1000) : width_(width), height_(height) {}
    double width() const override { return width_; }
    double height() const override { return height_; }
    void set_user_scale(double left, double top, double right, double bottom) override;
    void clear() override;
    void set_background(base::Colour colour) override;
    void line(double x1, double y1, double x2, double y2, base::Colour colour) override;
    void rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) override;
    void circle(double cx, double cy, double radius, base::Colour colour) override;
    void text(double x, double y, const std::string& text, base::Colour colour) override;
    // How many calls of this kind were recorded.
    std::size_t count(DrawCall::Kind kind) const;

    std::vector<DrawCall> calls;

private:
    double width_;
    double height_;
};

// Records messages and answers questions from a queue (default answer when empty).
class RecordingMessageService : public ui::MessageService {
public:
    struct Shown {
        std::string first;
        std::string second;
        bool question = false;
    };
    struct Box {
        std::string text;
        std::string title;
        ui::IconeBoite icon;
    };

    void affiche_message(const std::string& ligne1, const std::string& ligne2) override;
    bool demande_confirmation(const std::string& ligne1, const std::string& ligne2) override;
    void affiche_boite_message(const std::string& text, const std::string& title, ui::IconeBoite icon) override;
    void remet_pointeur_normal() override;

    std::vector<Shown> shown;
    std::vector<Box> boxes;
    // For each reset of the mouse pointer, how many boxes had been shown.
    std::vector<std::size_t> pointer_resets_before_box;
    // Consumed from the front by demande_confirmation; tests fill it before the calls that should
    // receive these answers.
    std::deque<bool> answers;
    bool default_answer = true;
};

}  // namespace kestrane::testing
