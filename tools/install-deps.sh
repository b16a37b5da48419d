#!/bin/sh
# Installs what building, running and testing Keyloom needs on Debian 12 (run as root).
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config git \
  qt6-base-dev qt6-declarative-dev qt6-declarative-private-dev qt6-multimedia-dev \
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript \
  qml6-module-qttest qml6-module-qtmultimedia \
  libgl-dev libhidapi-dev libudev-dev libevdev-dev libx11-dev libxi-dev libxtst-dev \
  gstreamer1.0-plugins-good \
  xvfb xauth xdotool sox libsox-fmt-mp3 \
  python3 librsvg2-bin desktop-file-utils appstream weston qt6-wayland \
  fonts-noto-cjk \
  clang libclang-rt-dev llvm >/dev/null
