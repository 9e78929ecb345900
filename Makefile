# The two commands of the README, and the helpers that review and measure.
.PHONY: test demo bench fuzz deps screenshot deb windows windows-installer

deps:
	scripts/install-deps

# The Windows build, its installer and its tests under Wine; everything under ASan and UBSan, with
# the Wine legs of the terminal program, the Windows window and the installer beside the Linux ones;
# then a short run of each fuzz harness (clang), and the end-to-end tests again under ThreadSanitizer.
test: deps
	cmake --preset windows
	cmake --build --preset windows
	cmake --build --preset windows --target windows-installer
	ctest --preset windows
	cmake --preset sanitize -DPLIMO_WINDOWS_PROGRAM=$(CURDIR)/build/windows/src/cli/plimo-backup.exe \
	  -DPLIMO_WINDOWS_INSTALLER=$(CURDIR)/build/windows/PlimoBackupSetup.exe \
	  -DPLIMO_WINDOWS_WINDOW_TESTS=$(CURDIR)/build/windows/tests/window/window_tests.exe
	cmake --build --preset sanitize
	ctest --preset sanitize
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

demo: deps
	cmake --preset release
	cmake --build --preset release --target plimo-backup plimo-sim
	scripts/demo build/release

bench: deps
	cmake --preset release
	cmake --build --preset release --target plimo-bench plimo-run-bench
	scripts/bench build/release

screenshot: deps
	cmake --preset release
	cmake --build --preset release --target plimo-backup-gui plimo-backup plimo-sim
	scripts/screenshot build/release
	scripts/screenshot-archive build/release
	cmake --preset windows
	cmake --build --preset windows --target window_screenshots
	scripts/screenshot-windows build/release/sim/plimo-sim build/windows

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/fuzz build/fuzz

# The Debian package of the release build, with manual pages, menu entry and shell completion.
deb: deps
	scripts/deb

# The Windows build, cross-built with MinGW-w64; `ctest --preset windows` runs its tests under Wine.
windows: deps
	cmake --preset windows
	cmake --build --preset windows
	@echo "make windows: plimo-backup.exe is $(CURDIR)/build/windows/src/cli/plimo-backup.exe"
	@echo "make windows: plimo-backup-gui.exe is $(CURDIR)/build/windows/src/app/windows/plimo-backup-gui.exe"

# The per-user installer of the Windows programs, made with NSIS.
windows-installer: deps
	cmake --preset windows
	cmake --build --preset windows --target windows-installer
	@echo "make windows-installer: PlimoBackupSetup.exe is $(CURDIR)/build/windows/PlimoBackupSetup.exe"
