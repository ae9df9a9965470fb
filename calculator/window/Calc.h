// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CalcEngine.h"
#include "core/Settings.h"
#include "core/TapeSink.h"
#include "dialogs/DialogRegistry.h"
#include "widgets/DialogHost.h"
#include "widgets/TapePrint.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ACGButton;
class QAction;
class QFrame;
class GroupBox;
class QLineEdit;
class QToolButton;
class TapeJournalFile;
class TapeKeeper;
class TapeView;

// The calculator window: keypad, display and tape. It owns every piece of calculator state
// and opens every other window of the program, modally.
class Tcalculator1 : public QWidget, public DialogHost, public TapeSink, public CalcHost
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 395;
    static constexpr int kClientHeight = 453;

    // programDir: where CUSTOM.INI and CALC.ELP are looked for.
    explicit Tcalculator1(std::string programDir, QWidget *parent = nullptr);
    ~Tcalculator1() override;

    // TapeSink
    bool AppendTapeLine(const std::string &line) override;
    void RemoveLastTapeLine() override;

    // CalcHost
    void FocusEnterKey() override;
    void ShowStandardError(const std::string &message) override;

    // DialogHost
    TapeSink &Tape() override { return *this; }
    void ShowButtonHelp(const std::string &topic) override;
    char DecimalChar() const override { return engine.DecimalCharacter(); }
    CurrencyFactorTable &CurrencyFactors() override { return currencyFactors; }
    std::string ProgramDir() const override { return programDir; }
    Settings &SettingsFile() override { return settings; }
    std::string TapeFilePath() const override;
    bool PrintLinesToTapeFile(const std::vector<std::string> &lines) override;

    bool HelpMode() const { return helpMode; }
    bool HintsOn() const { return hintsOn; }
    const CalcEngine &Engine() const { return engine; }
    const MemoryTexts &MemoryLocations() const { return engine.MemoryLocations(); }
    bool TapeFileLarge() const { return tapeFileLarge; }
    const PrintTapeChoice &PrintChoice() const { return printChoice; }

    // Keeps the tape between sessions in the journal beside the settings file (the user's
    // state folder when the settings are in the configuration folder), while the setting is
    // on. Called once, before the window is shown: the kept lines come back as soon as it is.
    void KeepTapeBetweenSessions();
    bool KeepTape() const { return keepTape; }
    // The journal the tape is kept in now; empty when it is not being kept.
    std::string TapeJournal() const;
    // True until the kept lines are all back on the tape.
    bool TapeRestorePending() const { return restorePending; }
    // Waits until every tape line so far is on the disk.
    void FlushTapeJournal();

    // Brings the window forward for a second start of the program.
    void RaiseWindow();
    // Ends the program as the Off key does, closing any open modal window first: used when
    // the window system, the session or a signal ends it.
    void CloseAsOff();

    // Event handlers under their window names.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    virtual void FormKeyPress(char key);

    // A key of the window pressed, by a click, its mnemonic or Space (typed: false), or by
    // a character typed (typed: true). In help mode a help-aware key shows its topic instead.
    void KeyClick(const KeyRow &key, bool typed = false);

    // Ctrl+C or Ctrl+Insert: the display's value as shown to the clipboard. Ctrl+V or
    // Shift+Insert: the clipboard's text as a typed number.
    void CopyDisplay();
    void PasteNumber();

    // The window's own keys.
    void ClearMemoryButtClick();
    void ButtonOffClick();
    void ButtonClearTapeClick();
    void ButtonPrintClick();
    void ButtonCopyClick();
    void ButtonTapeClick();
    void SpeedButton1Click();
    void HintButtonClick();
    void AboutButtonClick();
    // The tape's context menu.
    void KeepTapeClick();
    void SaveTapeAsClick();

    // The controls; each member's name is also its objectName.
    QFrame *Panel1 = nullptr;
    QLineEdit *display = nullptr;
    ACGButton *ButtonTape = nullptr;
    ACGButton *HintButton = nullptr;
    ACGButton *ButtonClear = nullptr;
    ACGButton *ButtonOff = nullptr;
    QFrame *Panel2 = nullptr;
    GroupBox *FinancialGroupBox = nullptr;
    ACGButton *ButtonDividend = nullptr;
    ACGButton *ButtonInvest = nullptr;
    ACGButton *ButtonLoan = nullptr;
    ACGButton *ButtonInterest = nullptr;
    ACGButton *CurrencyButton = nullptr;
    ACGButton *FinancialButton = nullptr;
    ACGButton *ProfitButton = nullptr;
    ACGButton *CashFlowButton = nullptr;
    GroupBox *TrigGroupBox = nullptr;
    ACGButton *ButtonTrigType = nullptr;
    ACGButton *ButtonArcSin = nullptr;
    ACGButton *ButtonArcCos = nullptr;
    ACGButton *ButtonArcTan = nullptr;
    ACGButton *ButtonSin = nullptr;
    ACGButton *ButtonCos = nullptr;
    ACGButton *ButtonTan = nullptr;
    ACGButton *ButtonHypot = nullptr;
    ACGButton *ButtonRoot = nullptr;
    ACGButton *ButtonPerm = nullptr;
    ACGButton *ButtonComb = nullptr;
    ACGButton *ButtonPi = nullptr;
    ACGButton *ButtonFactorial = nullptr;
    ACGButton *ButtonXtoY = nullptr;
    ACGButton *ButtonAbs = nullptr;
    ACGButton *ButtonLog = nullptr;
    ACGButton *ButtonLn = nullptr;
    ACGButton *ButtonSquare = nullptr;
    ACGButton *ButtonSquareRoot = nullptr;
    ACGButton *ButtonStore = nullptr;
    ACGButton *ButtonRecall = nullptr;
    ACGButton *ButtonOneOverX = nullptr;
    ACGButton *ButtonPercent = nullptr;
    ACGButton *ButtonPlusMinus = nullptr;
    ACGButton *B7 = nullptr;
    ACGButton *B8 = nullptr;
    ACGButton *B9 = nullptr;
    ACGButton *B4 = nullptr;
    ACGButton *B5 = nullptr;
    ACGButton *B6 = nullptr;
    ACGButton *B1 = nullptr;
    ACGButton *B2 = nullptr;
    ACGButton *B3 = nullptr;
    ACGButton *B0 = nullptr;
    ACGButton *BDot = nullptr;
    ACGButton *ButtonDivide = nullptr;
    ACGButton *ButtonMultiply = nullptr;
    ACGButton *ButtonMinus = nullptr;
    ACGButton *ButtonPlus = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    ACGButton *ClearMemoryButt = nullptr;
    ACGButton *ButtonEnter = nullptr;
    QToolButton *AboutButton = nullptr;
    // "Tape" is also the DialogHost accessor, so the member carries another name; its
    // objectName is "Tape".
    TapeView *TapeBox = nullptr;
    ACGButton *ButtonClearTape = nullptr;
    ACGButton *ButtonPrint = nullptr;
    ACGButton *ButtonCopy = nullptr;
    QAction *SaveTapeAsAction = nullptr;
    QAction *KeepTapeAction = nullptr;

protected:
    // The points where the window leaves for another window; tests replace them.
    virtual void ShowHelpWindow(const std::string &topic);
    virtual void OpenDialog(FinancialDialog which);
    virtual void ShowAboutBox();
    virtual bool RunPrintDialog(PrintTapeChoice &choice);
    // The Clr Mem confirmation; true when the user chose Yes.
    virtual bool ConfirmClearMemory();
    // The file to save the tape in, empty when the user cancels.
    virtual QString AskSaveTapePath();
    // The first character of the system's decimal point, "." when it has none.
    virtual char SystemDecimalChar() const;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct ControlRow;
    static const ControlRow kControls[];

    // Marks a window whose closing does not count as an activation of the calculator window.
    static constexpr char kNoActivation[] = "quantoraNoActivation";

    void CreateControls();
    void ApplyToolTipLook();
    void ApplyHints(bool on);
    void ToggleHelpMode();
    void SetHelpMode(bool on);
    // True when help mode was on and the topic has been shown instead.
    bool HelpShown(std::string_view topic);
    void ShowDisplay();
    void ShowTrigCaptions();
    void PrintToTapeFile();
    void PrintToPrinter(bool selectionRange);
    std::vector<std::string> ChosenTapeLines(bool selection) const;
    void ShowFileError(const QString &text);
    void SaveSettings();
    void CreateTapeActions();
    void StartKeepingTape(bool atStart);
    void Keep(std::unique_ptr<TapeJournalFile> file);
    // Brings the rest of the kept tape back now: whatever reads or writes the tape first does.
    void RestoreTape();
    // A part at a time once the window is up, so the event loop is never held for long.
    void RestoreSoon();
    void RestoreSome(std::size_t maxLines);
    void TapeNotKept(const std::string &why, const QString &detail);
    void ReclaimFocus();

    std::string programDir;
    // Where the settings live is decided once, at start: a program folder that changes while
    // the calculator runs (a package removed) never moves them.
    Settings settings { programDir };
    CalcEngine engine { *this, *this };
    CurrencyFactorTable currencyFactors {};
    bool helpMode = false;
    bool helpButtonTopic = false;
    bool hintsOn = true;
    bool tapeFileLarge = false;
    PrintTapeChoice printChoice;
    bool shown = false;
    bool firstActivationDone = false;
    bool settingsWritten = false;
    // Another running calculator holds the settings file: this one saves nothing.
    bool settingsInUse = false;
    // An activation counts only when focus comes back from another window of the program
    // that is not a system box or the print dialog.
    bool otherFormSeen = false;
    bool otherFormMuted = false;
    // The tape kept between sessions: the folder (unset when the window keeps nothing), the
    // journal opened before the window is shown and read once it is, and its writer.
    std::optional<std::string> journalFolder;
    std::unique_ptr<TapeJournalFile> openedJournal;
    std::unique_ptr<TapeKeeper> keeper;
    bool keepTape = true;
    bool restorePending = false;
    struct PendingRestore {
        std::vector<std::string> lines;
        std::size_t next = 0;
        bool rewrite = false;
    };
    static constexpr std::size_t kRestoreChunk = 10000; // lines per pass of the event loop
    std::unique_ptr<PendingRestore> restoring;
    std::string notKeptLine; // shown when the kept tape comes back
    const QEvent *lastKeyEvent = nullptr;
    QObject *lastKeyReceiver = nullptr;
};
