// Shows a form-model label: its caption in its font and colour, clipped to its own box.
#pragma once

#include <QWidget>

#include "toolkit/controls.h"

namespace rw::qt {

class QtServices;

class LabelWidget : public QWidget {
  public:
    LabelWidget(Label& label, QtServices& services, QWidget* parent);
    // Re-reads caption, place, size, colour and visibility from the model.
    void sync();
    const Label& label() const { return label_; }
    // Logical pixels per drawing pixel of the bar below (1 unless the window is scaled).
    void setScale(double scale);

    // Where the caption starts inside a box of `boxWidth`. A right-aligned caption that is too
    // wide shows its last characters: the painter drops leading ones until the rest fits.
    static int TextLeft(Align align, int boxWidth, int textWidth);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Label& label_;
    QtServices& services_;
    double scale_ = 1.0;
    Subscription watch_;
};

}  // namespace rw::qt
