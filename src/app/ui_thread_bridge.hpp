// The thread bridge of Qt's window: calls queued to the window's thread through Qt's event loop.
#pragma once

#include <QObject>
#include <functional>
#include <mutex>

#include "app/thread_bridge.hpp"

namespace plimo {

class UiThreadBridge : public QObject, public ThreadBridge {
  Q_OBJECT

 public:
  explicit UiThreadBridge(QObject* parent = nullptr);
  ~UiThreadBridge() override;

  void Post(std::function<void()> call) override;
  bool Call(std::function<bool()> call, bool fallback) override;
  void Close() override;

 private:
  bool OnOwnThread() const;
  bool IsClosed();

  std::mutex mutex_;
  bool closed_ = false;
};

}  // namespace plimo
