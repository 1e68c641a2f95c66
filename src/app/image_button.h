#pragma once

#include <QImage>
#include <QLabel>
#include <functional>

namespace kestrane::app {

class VelmoraWindow;

// A picture control that acts as a button: its picture at rest is
// "\btns\" + prefix + "f1.bc", under the pointer "\btns\" + prefix + "n1.bc".
class ImageButton : public QLabel {
    Q_OBJECT
public:
    // `curseur_perso`: the window's custom pointer shows over it.
    // `garde_image`: the picture does not change under the pointer.
    ImageButton(VelmoraWindow& fenetre, const QString& prefixe, bool curseur_perso, bool garde_image = false);

    const QString& prefixe() const { return prefixe_; }
    bool survole() const { return survole_; }
    // Shows the picture at rest again.
    void image_repos();

signals:
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void montre(const QImage& image);

    VelmoraWindow& fenetre_;
    QString prefixe_;
    bool curseur_perso_;
    bool garde_image_;
    bool survole_ = false;
    bool appuye_ = false;
    QImage repos_;
    QImage survol_;
};

}  // namespace kestrane::app
