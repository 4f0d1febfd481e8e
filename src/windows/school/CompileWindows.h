#pragma once
// The compile's dialogs on screen: what to compile (view resource 1360: 'pack', 'yrbk', 'mkyb',
// 'crin', 'canc'), the folder (1288: the popup 'fldr' with "Choose a Folder…" and the sittings,
// the cluster 'clus' with 'all ' and 'sele') and the options of the package order log (1362:
// 'allf' or 'newf', 'igno', 'dont').

#include "platform/framework/Views.h"
#include "school/OrderCompile.h"

inline constexpr short kCompileKindViewID = 1360;
inline constexpr short kCompileFolderViewID = 1288;
inline constexpr short kCompileOptionsViewID = 1362;

// 1288: the sittings offered; a sitting chosen in the popup chooses 'sele'.
class TCompileFolderWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Setup(const std::vector<std::string>& sittings, bool yearbook);
    // What the dialog says now.
    tCompileFolder Choice();

private:
    std::vector<std::string> fSittings;
};

class TCompileQuestionsOnScreen final : public MCompileQuestions {
public:
    explicit TCompileQuestionsOnScreen(std::filesystem::path root = {}) : fRoot(std::move(root)) {}
    std::optional<CompileKind> AskWhatToCompile() override;
    std::optional<tCompileFolder> AskFolder(const std::vector<std::string>& sittings, bool yearbook) override;
    std::optional<tCompileChoices> AskCompileOptions() override;
    std::optional<std::filesystem::path> ChooseFolder() override;

private:
    std::filesystem::path fRoot;
};
