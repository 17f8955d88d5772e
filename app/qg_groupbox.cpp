/*
 * A group box that emits clicked1 on each press and then gives the focus to a tiny sibling line
 * edit.
 */
#include "app/qg_groupbox.h"

#include <QLineEdit>

QGGroupbox::QGGroupbox(QWidget* parent) : QGroupBox(parent), focusSink(new QLineEdit(parent)) {
    focusSink->setMaximumSize(1, 1);
    focusSink->setMinimumSize(0, 0);
}

QGGroupbox::~QGGroupbox() { delete focusSink.data(); }

void QGGroupbox::mousePressEvent(QMouseEvent* event) {
    QGroupBox::mousePressEvent(event);
    emit clicked1();
    focusSink->setFocus();
}
