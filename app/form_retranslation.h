// A form's text set-up (retranslateUi) also puts its placeholder texts back into the labels and
// buttons through which a window shows data (the sensor's values, a version): this runs it and
// gives those widgets their texts back.
//
//   retranslateKeeping([this] { ui->retranslateUi(this); }, {ui->label_model});
#pragma once

#include <QVariant>
#include <QWidget>
#include <initializer_list>
#include <vector>

template <typename Retranslate>
void retranslateKeeping(Retranslate retranslateUi, std::initializer_list<QWidget*> dataWidgets) {
    std::vector<QVariant> kept;
    for (QWidget* widget : dataWidgets) kept.push_back(widget->property("text"));
    retranslateUi();
    auto text = kept.begin();
    for (QWidget* widget : dataWidgets) widget->setProperty("text", *text++);
}
