#pragma once
// The navy, word-wrapped hint labels of the password, option and update windows and the period.

#include <QColor>
#include <QLabel>
#include <QPalette>

inline QLabel* NavyNote(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QPalette navy = label->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  label->setPalette(navy);
  return label;
}
