#include "app/hover_button.hpp"

#include <QEnterEvent>
#include <QPainter>

#include "app/bitmaps.hpp"

namespace plimo {

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
}

bool CHoverButton::LoadStrip(int bitmapId) {
  QPixmap strip = bitmap::Load(bitmapId);
  if (strip.isNull()) return false;
  strip_ = std::move(strip);
  stripId_ = bitmapId;
  frameWidth_ = strip_.width() / 3;
  frameHeight_ = strip_.height();
  // Fixed, so that neither a layout nor anybody's resize can give the button another size.
  setFixedSize(frameWidth_, frameHeight_);
  update();
  return true;
}

void CHoverButton::SetToolTipText(const QString& text, ToolTipState state) {
  if (text.isEmpty()) return;
  setToolTip(text);
  toolTipActive_ = state == ToolTipState::Active;
}

QSize CHoverButton::sizeHint() const {
  return QSize(frameWidth_, frameHeight_);
}

bool CHoverButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !toolTipActive_) {
    event->ignore();
    return true;
  }
  return QAbstractButton::event(event);
}

void CHoverButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  hovered_ = true;
  update();
}

void CHoverButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  hovered_ = false;
  update();
}

void CHoverButton::paintEvent(QPaintEvent*) {
  // Pressed wins over hover; a disabled button shows its normal picture, and focus changes nothing.
  int picture = 0;
  if (isDown())
    picture = 1;
  else if (hovered_ && isEnabled())
    picture = 2;
  QPainter painter(this);
  painter.drawPixmap(0, 0, strip_, picture * frameWidth_, 0, frameWidth_, frameHeight_);
}

}  // namespace plimo
