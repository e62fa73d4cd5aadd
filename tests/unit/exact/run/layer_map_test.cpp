// Which layer each file of a board goes on: the rules one by one, and every
// file of the real boards of the corpus on the layer a person would pick.
#include "exact/run/layer_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "exact/run/survey.h"

namespace plotvex::exact {
namespace {

namespace fs = std::filesystem;

// Checks the way from the files of a board to a layer for each. surveyFile tells a file's kind and
// function from its content, readJobFile reads the list in a job file, and roleFromFileFunction
// and roleFromName turn a function or a file name into a role. planLayers brings these together
// with the layers given as options, and reports for each file the layer and the source that
// decided it. The small tables test each step alone; the last test runs all but the options on
// real boards and is skipped where the corpus is absent.
TEST(Survey, TellsFilesByTheirContent) {
  struct Case {
    const char* text;
    FileKind kind;
    const char* fileFunction;
  };
  // The function may stand in a TF command, in a G04 comment or in a drill file's semicolon
  // comment, and comes back without the words around it. A byte order mark before M48 does not
  // hide a drill file, and one that starts with a bare percent sign is known without M48. JSON
  // alone does not make a job file: the last object but one in the list has no job header and is
  // refused.
  const Case cases[] = {
      {"G04 a board*\n%FSLAX26Y26*%\n%MOIN*%\nM02*\n", FileKind::gerber, ""},
      {"%TF.FileFunction,Copper,L2,Inr*%\n%FSLAX46Y46*%\n", FileKind::gerber, "Copper,L2,Inr"},
      {"G04 #@! TF.FileFunction,Legend,Top*\n%FSLAX46Y46*%\n", FileKind::gerber, "Legend,Top"},
      {"%TF.FileFunction,Plated,1,2,PTH*%\n%FSLAX46Y46*%\n", FileKind::gerber, "Plated,1,2,PTH"},
      {"\xEF\xBB\xBFM48\r\n; #@! TF.FileFunction,NonPlated,1,2,NPTH\r\nINCH\r\n%\r\n",
       FileKind::excellon, "NonPlated,1,2,NPTH"},
      {"M48\nMETRIC,LZ,000.000\n;TYPE=PLATED\nT01C0.301\n%\nT01\nX001Y002\nM30\n",
       FileKind::excellon, ""},
      {"%\nT1\nX1000Y2000\nM30\n", FileKind::excellon, ""},
      {"  {\n \"Header\": {\"GenerationSoftware\": {}}}\n", FileKind::job, ""},
      {"%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\0", FileKind::other, ""},
      {"Designator,Footprint,Quantity\nR1,0603,1\n", FileKind::other, ""},
      {"D10 ROUND 0.2540 0.2540\nD11 RECT 1.0 1.0\n", FileKind::other, ""},
      {"{\"name\": \"package\"}\n", FileKind::other, ""},
      {"", FileKind::other, ""},
  };
  for (const Case& c : cases) {
    const FileSurvey survey = surveyFile(c.text);
    EXPECT_EQ(survey.kind, c.kind) << c.text;
    EXPECT_EQ(survey.fileFunction, c.fileFunction) << c.text;
    // A file that is turned away must say why.
    if (c.kind == FileKind::other) {
      EXPECT_FALSE(survey.reason.empty()) << c.text;
    }
  }
}

TEST(LayerMap, ReadsFileFunctions) {
  struct Case {
    const char* value;
    Role role;
    int place;
  };
  // Only inner copper carries a place, the number after L: L3 gives 3, while L1 on top and L6 at
  // the bottom give 0. A function that is known but has no layer of its own, such as Drillmap,
  // gives Role::user, which is not the same as no guess.
  const Case cases[] = {
      {"Copper,L1,Top", Role::copperTop, 0},
      {"Copper,L6,Bot", Role::copperBottom, 0},
      {"Copper,L3,Inr,Plane", Role::copperInner, 3},
      {"Soldermask,Bot", Role::maskBottom, 0},
      {"Legend,Top", Role::silkTop, 0},
      {"Paste,Bot", Role::pasteBottom, 0},
      {"SolderPaste,Top", Role::pasteTop, 0},
      {"Profile,NP", Role::outline, 0},
      {"AssemblyDrawing,Bot", Role::docuBottom, 0},
      {"Plated,1,4,PTH", Role::drills, 0},
      {"NonPlated,1,2,NPTH,Drill", Role::drills, 0},
      {"Drillmap", Role::user, 0},
      {"Other,Comment", Role::user, 0},
  };
  for (const Case& c : cases) {
    // The result may be empty, so it is asserted before it is read.
    const auto guess = roleFromFileFunction(c.value);
    ASSERT_TRUE(guess) << c.value;
    EXPECT_EQ(guess->role, c.role) << c.value;
    EXPECT_EQ(guess->stackPlace, c.place) << c.value;
  }
  // A file without the attribute has an empty function; no guess leaves the decision to the other
  // sources.
  EXPECT_FALSE(roleFromFileFunction(""));
}

TEST(LayerMap, ReadsTheNamesOfTheCadSystems) {
  struct Case {
    const char* name;
    Role role;
    int place;
  };
  // The place is the number as the name writes it, be it In3, l3, LAY4 or the extension G12, and
  // not yet a layer number; planLayers turns places into layers. Upper and lower case are both
  // read, as BOARD.GTS and board-B_SilkS.gbo show.
  const Case cases[] = {
      {"glasgow-F_Cu.gtl", Role::copperTop, 0},
      {"board-In3_Cu.gbr", Role::copperInner, 3},
      {"board-B_SilkS.gbo", Role::silkBottom, 0},
      {"board-F_Silkscreen.gbr", Role::silkTop, 0},
      {"board-Edge_Cuts.gm1", Role::outline, 0},
      {"board-F_Fab.gbr", Role::docuTop, 0},
      {"board-B_Courtyard.gbr", Role::user, 0},
      {"BOARD.GTS", Role::maskTop, 0},
      {"BOARD.G12", Role::copperInner, 12},
      {"board.GKO", Role::outline, 0},
      {"copper_l3.gbr", Role::copperInner, 3},
      {"soldermask_bottom.gbr", Role::maskBottom, 0},
      {"profile.gbr", Role::outline, 0},
      {"Gerber_InnerLayer2.G2", Role::copperInner, 2},
      {"Gerber_BottomSolderMaskLayer.GBS", Role::maskBottom, 0},
      {"TOP.art", Role::copperTop, 0},
      {"LAY4.art", Role::copperInner, 4},
      {"SILK_TOP.art", Role::silkTop, 0},
      {"MASK_BOT.art", Role::maskBottom, 0},
      {"PAST_TOP.art", Role::pasteTop, 0},
      {"ASSEM_TOP.art", Role::docuTop, 0},
      {"BOTTOM.art", Role::copperBottom, 0},
  };
  for (const Case& c : cases) {
    const auto guess = roleFromName(c.name);
    ASSERT_TRUE(guess) << c.name;
    EXPECT_EQ(guess->role, c.role) << c.name;
    EXPECT_EQ(guess->stackPlace, c.place) << c.name;
  }
  EXPECT_FALSE(roleFromName("readme.txt"));
  // The name holds the letters of a drill file, but it is a Gerber drawing of the holes, so the
  // name gives no role. On the real board of this name below, its attribute puts it on a user
  // layer.
  EXPECT_FALSE(roleFromName("main-NPTH-drl_map.gbr"));
}

TEST(LayerMap, ReadsTheJobFilesList) {
  // The raw string keeps the backslash in sub\/x.gbr, so the reader has to undo the JSON escape
  // itself.
  const char* job = R"({"Header": {"Part": "Single"},
    "FilesAttributes": [
      {"Path": "a-F_Cu.gbr", "FileFunction": "Copper,L1,Top", "FilePolarity": "Positive"},
      {"Path": "sub\/x.gbr", "FileFunction": "Legend,Bot"},
      {"FileFunction": "Profile,NP"}
    ],
    "MaterialStackup": [{"Path": "not a file"}]})";
  const std::vector<JobEntry> entries = readJobFile(job);
  // The entry without a Path is dropped, and the Path under MaterialStackup is not taken, as it
  // lies outside FilesAttributes.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "a-F_Cu.gbr");
  EXPECT_EQ(entries[0].fileFunction, "Copper,L1,Top");
  EXPECT_EQ(entries[1].path, "sub/x.gbr");
  // Text that breaks off inside an entry gives an empty list, not half an entry.
  EXPECT_TRUE(readJobFile("{\"FilesAttributes\": [{\"Path\": \"a").empty());
  EXPECT_TRUE(readJobFile("").empty());
}

TEST(LayerMap, ReadsLayerOptions) {
  // The last equals sign parts file from layer, so a file name may hold one itself: a=b.gbr and
  // 101.
  const auto good = parseLayerOverride("a=b.gbr=101");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->file, "a=b.gbr");
  EXPECT_EQ(good->layer, 101);
  // In order: no equals sign, no number, no file, a layer below the range, one above it, and a
  // number with a letter after it.
  for (const char* bad : {"x.gbr", "x.gbr=", "=5", "x.gbr=0", "x.gbr=256", "x.gbr=1a"}) {
    EXPECT_FALSE(parseLayerOverride(bad)) << bad;
  }
}

BoardFile gerber(const char* name, const char* fileFunction = "") {
  // The survey is filled in by hand, with an empty reason, so planLayers is tested without any
  // file content.
  return {name, {FileKind::gerber, fileFunction, ""}};
}

TEST(LayerMap, PlansABoard) {
  // In2 stands before In1 on purpose for the check: layers must follow the number in the name, not
  // the order of the list.
  const std::vector<BoardFile> files = {
      gerber("b-In2_Cu.gbr"),
      gerber("b-F_Cu.gbr", "Copper,L1,Top"),
      gerber("b-In1_Cu.gbr"),
      gerber("b-Notes.gbr"),
      gerber("mystery.gbr"),
      {"b.drl", {FileKind::excellon, "", ""}},
      {"b.pdf", {FileKind::other, "", "neither Gerber nor drill"}},
      gerber("b-B_Cu.gbr", "Copper,L4,Bot"),
      gerber("odd.gbr"),
  };
  // Matched to the file by its name; mystery.gbr tells nothing by its own name or attribute, so
  // only this entry can place it.
  const std::vector<JobEntry> job = {{"mystery.gbr", "Soldermask,Top"}};
  // An option sets the layer number outright, without a role having to be found.
  const std::vector<LayerOverride> overrides = {{"odd.gbr", 46}};
  const LayerPlan plan = planLayers(files, job, overrides);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  struct Expected {
    int layer;
    const char* name;
    LayerSource source;
  };
  // One row for each file, in the order of files. In1 goes on layer 2 and In2 on 3, right below
  // the top. b-F_Cu.gbr would be known by its name too, but the attribute is the source reported.
  // b-Notes.gbr matches no rule and gets the user layer 100, named after the file without its
  // extension and with the dash made an underscore. The drill file and the PDF get layer 0 and no
  // name.
  const Expected expected[] = {
      {3, "Route3", LayerSource::name},     {1, "Top", LayerSource::attribute},
      {2, "Route2", LayerSource::name},     {100, "b_Notes", LayerSource::none},
      {29, "tStop", LayerSource::jobFile},  {0, "", LayerSource::name},
      {0, "", LayerSource::none},           {16, "Bottom", LayerSource::attribute},
      {46, "Milling", LayerSource::option},
  };
  // The loop below indexes both lists, so a different length has to end the test here.
  ASSERT_EQ(plan.choices.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(plan.choices[i].layer, expected[i].layer) << files[i].name;
    EXPECT_EQ(plan.choices[i].layerName, expected[i].name) << files[i].name;
    EXPECT_EQ(plan.choices[i].source, expected[i].source) << files[i].name;
  }
  // Layer 0 alone does not tell the drill file from the refused PDF; the role does.
  EXPECT_EQ(plan.choices[5].role, Role::drills);
}

TEST(LayerMap, RefusesMoreInnerLayersThanEagleHas) {
  std::vector<BoardFile> files;
  std::vector<std::string> names;
  // Makes one inner layer more than there is room for.
  for (int place = 1; place <= kInnerLayers + 1; ++place) {
    names.push_back("b-In" + std::to_string(place) + "_Cu.gbr");
  }
  for (const std::string& name : names) files.push_back(gerber(name.c_str()));
  EXPECT_FALSE(planLayers(files, {}, {}).error.empty());
  // Without the last file the inner layers fit exactly. Place 1 goes on layer 2, so the last one
  // lands directly above the bottom layer: on 15, as Bottom is 16.
  files.pop_back();
  const LayerPlan plan = planLayers(files, {}, {});
  EXPECT_TRUE(plan.error.empty());
  EXPECT_EQ(plan.choices.back().layer, kBottomLayer - 1);
}

// The real boards of the corpus, folder by folder as their projects
// committed them, and the layer a person would put each file on (0 for the
// drill and job files, which are no one layer).
fs::path corpusRoot() {
  // The environment variable goes before the path built into the test, so another copy of the
  // corpus can be used without building again.
  if (const char* root = std::getenv("PLOTVEX_CORPUS")) return root;
  return PLOTVEX_CORPUS;
}

// The source is kept beside the layer, so a file that reaches the right layer by another rule than
// before fails the test too.
struct RealFile {
  const char* folder;
  const char* name;
  int layer;
  LayerSource source;
};

constexpr LayerSource kAttribute = LayerSource::attribute;
constexpr LayerSource kName = LayerSource::name;
constexpr LayerSource kNone = LayerSource::none;

// Folders below modern in the corpus. Each is also the key by which the rows of a board are
// gathered.
const char* const kOlimex = "OLIMEX+RT1010Py/HARDWARE/RT1010-Py-Rev-C/Gerbers";
const char* const kHerovco = "holmesrichards+herovco/Hardware/PCB/herovco_front_gerbers";
const char* const kCheapmod = "m4x10187+cheapmod-mini/gerbers";
const char* const kWingman = "vuoz+wingman/gerbers";
const char* const kLime =
    "myriadrf+LimeSDR-Micro/hardware/mPCIe/1v3/Project Outputs for LimeSDR-Micro_mPCIe_1v3/Gerber";
const char* const kSimplefoc = "simplefoc+Arduino-SimpleFOCShield/Gerber";
const char* const kFreevse = "FREEVSE+hardware/CAMOutputs/GerberFiles";
const char* const kLibrepcb =
    "LibrePCB+demo-workspace/projects/Demo Brushless Controller/output/v1/gerber";

// The rows of a folder must list all its files, sorted as paths sort, because the test compares
// them by position. Capitals come before small letters, so main-PTH.drl stands before
// main-job.gbrjob, and a dash comes before a dot, so main-NPTH-drl_map.gbr stands before
// main-NPTH.drl. User layers are given out from 100 in that order: the two drill maps of one board
// get 100 and 101.
const RealFile kRealFiles[] = {
    {kOlimex, "RT1010Py_Rev.C-B_Cu.gbr", 16, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-B_Mask.gbr", 30, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-Edge_Cuts.gbr", 20, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-F_Cu.gbr", 1, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-F_Mask.gbr", 29, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-In1_Cu.gbr", 2, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-In2_Cu.gbr", 3, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-NPTH.drl", 0, kAttribute},
    {kOlimex, "RT1010Py_Rev.C-PTH.drl", 0, kAttribute},
    {kHerovco, "herovco_front-CmtUser.gbr", 100, kAttribute},
    {kHerovco, "herovco_front-CuBottom.gbl", 16, kAttribute},
    {kHerovco, "herovco_front-CuTop.gtl", 1, kAttribute},
    {kHerovco, "herovco_front-EdgeCuts.gm1", 20, kAttribute},
    {kHerovco, "herovco_front-MaskBottom.gbs", 30, kAttribute},
    {kHerovco, "herovco_front-MaskTop.gts", 29, kAttribute},
    {kHerovco, "herovco_front-PasteBottom.gbp", 32, kAttribute},
    {kHerovco, "herovco_front-PasteTop.gtp", 31, kAttribute},
    {kHerovco, "herovco_front-SilkBottom.gbo", 22, kAttribute},
    {kHerovco, "herovco_front-SilkTop.gto", 21, kAttribute},
    {kHerovco, "herovco_front.drl", 0, kAttribute},
    {kHerovco, "herovco_front.gbrjob", 0, kNone},
    {kCheapmod, "pcb-B_Cu.gbr", 16, kAttribute},
    {kCheapmod, "pcb-B_Mask.gbr", 30, kAttribute},
    {kCheapmod, "pcb-B_Paste.gbr", 32, kAttribute},
    {kCheapmod, "pcb-B_Silkscreen.gbr", 22, kAttribute},
    {kCheapmod, "pcb-Edge_Cuts.gbr", 20, kAttribute},
    {kCheapmod, "pcb-F_Cu.gbr", 1, kAttribute},
    {kCheapmod, "pcb-F_Mask.gbr", 29, kAttribute},
    {kCheapmod, "pcb-F_Paste.gbr", 31, kAttribute},
    {kCheapmod, "pcb-F_Silkscreen.gbr", 21, kAttribute},
    {kCheapmod, "pcb-NPTH.drl", 0, kAttribute},
    {kCheapmod, "pcb-PTH.drl", 0, kAttribute},
    {kWingman, "main-B_Cu.gbr", 16, kAttribute},
    {kWingman, "main-B_Mask.gbr", 30, kAttribute},
    {kWingman, "main-B_Paste.gbr", 32, kAttribute},
    {kWingman, "main-B_Silkscreen.gbr", 22, kAttribute},
    {kWingman, "main-Edge_Cuts.gbr", 20, kAttribute},
    {kWingman, "main-F_Cu.gbr", 1, kAttribute},
    {kWingman, "main-F_Mask.gbr", 29, kAttribute},
    {kWingman, "main-F_Paste.gbr", 31, kAttribute},
    {kWingman, "main-F_Silkscreen.gbr", 21, kAttribute},
    {kWingman, "main-NPTH-drl_map.gbr", 100, kAttribute},
    {kWingman, "main-NPTH.drl", 0, kAttribute},
    {kWingman, "main-PTH-drl_map.gbr", 101, kAttribute},
    {kWingman, "main-PTH.drl", 0, kAttribute},
    {kWingman, "main-job.gbrjob", 0, kNone},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.G1", 2, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.G2", 3, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.GBL", 16, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.GBS", 30, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.GM1", 20, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.GTL", 1, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.GTO", 21, kName},
    {kLime, "LimeSDR-Micro_mPCIe_1v3.GTS", 29, kName},
    {kSimplefoc, "Drill_PTH_Through.DRL", 0, kName},
    {kSimplefoc, "Drill_PTH_Through_Via.DRL", 0, kName},
    {kSimplefoc, "Gerber_BoardOutlineLayer.GKO", 20, kName},
    {kSimplefoc, "Gerber_BottomLayer.GBL", 16, kName},
    {kSimplefoc, "Gerber_BottomPasteMaskLayer.GBP", 32, kName},
    {kSimplefoc, "Gerber_BottomSilkscreenLayer.GBO", 22, kName},
    {kSimplefoc, "Gerber_BottomSolderMaskLayer.GBS", 30, kName},
    {kSimplefoc, "Gerber_TopLayer.GTL", 1, kName},
    {kSimplefoc, "Gerber_TopPasteMaskLayer.GTP", 31, kName},
    {kSimplefoc, "Gerber_TopSilkscreenLayer.GTO", 21, kName},
    {kSimplefoc, "Gerber_TopSolderMaskLayer.GTS", 29, kName},
    {kFreevse, "copper_bottom.gbr", 16, kName},
    {kFreevse, "copper_top.gbr", 1, kName},
    {kFreevse, "gerber_job.gbrjob", 0, kNone},
    {kFreevse, "profile.gbr", 20, kName},
    {kFreevse, "silkscreen_bottom.gbr", 22, kName},
    {kFreevse, "silkscreen_top.gbr", 21, kName},
    {kFreevse, "soldermask_bottom.gbr", 30, kName},
    {kFreevse, "soldermask_top.gbr", 29, kName},
    {kFreevse, "solderpaste_top.gbr", 31, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_COPPER-BOTTOM.gbr", 16, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_COPPER-TOP.gbr", 1, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_DRILLS-PTH.drl", 0, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_OUTLINES.gbr", 20, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_SILKSCREEN-BOTTOM.gbr", 22, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_SILKSCREEN-TOP.gbr", 21, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_SOLDERMASK-BOTTOM.gbr", 30, kName},
    {kLibrepcb, "Demo_Brushless_Controller_Project_SOLDERMASK-TOP.gbr", 29, kName},
};

std::string headOf(const fs::path& path) {
  // Binary, so that line ends and other bytes reach the survey as they are in the file.
  std::ifstream in(path, std::ios::binary);
  std::string head(kSurveyHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the head makes the read stop early; gcount tells how much came, and the
  // zero bytes left over are cut off. A file that cannot be opened gives an empty head.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

TEST(LayerMapFixtures, PutsEveryFileOfTheRealBoardsOnItsLayer) {
  const fs::path modern = corpusRoot() / "modern";
  // The corpus is optional: without it the test is skipped and does not fail.
  if (!fs::exists(modern / "DRILLS.tsv")) GTEST_SKIP() << "no corpus at " << modern;
  std::map<std::string, std::vector<const RealFile*>> boards;
  // Rows of one folder keep the order they have in the table.
  for (const RealFile& file : kRealFiles) boards[file.folder].push_back(&file);
  for (const auto& [folder, expected] : boards) {
    // Every file of the folder, as the board run sees it.
    std::vector<fs::path> paths;
    // Does not go into subfolders.
    for (const auto& entry : fs::directory_iterator(modern / folder)) {
      if (entry.is_regular_file()) paths.push_back(entry.path());
    }
    // A directory is listed in no fixed order, and both the comparison by position and the
    // numbering of user layers depend on it.
    std::sort(paths.begin(), paths.end());
    // A file added to or missing from the folder stops the test here, before expected is indexed.
    ASSERT_EQ(paths.size(), expected.size()) << folder;
    std::vector<BoardFile> files;
    std::vector<JobEntry> job;
    for (const fs::path& path : paths) {
      const std::string head = headOf(path);
      files.push_back({path.filename().string(), surveyFile(head)});
      // Only the head of the job file is read, like that of the others. A board without one leaves
      // the list empty.
      if (files.back().survey.kind == FileKind::job) job = readJobFile(head);
    }
    // Planned after all files are surveyed, since a job file can come last in the order and still
    // speak for those before it.
    const LayerPlan plan = planLayers(files, job, {});
    ASSERT_TRUE(plan.error.empty()) << folder << ": " << plan.error;
    for (std::size_t i = 0; i < files.size(); ++i) {
      // If the names are out of step, each later comparison would be against the wrong row, so
      // this ends the test.
      ASSERT_EQ(files[i].name, expected[i]->name) << folder;
      EXPECT_EQ(plan.choices[i].layer, expected[i]->layer) << files[i].name;
      EXPECT_EQ(plan.choices[i].source, expected[i]->source) << files[i].name;
      const FileKind kind = files[i].survey.kind;
      const std::string name = files[i].name;
      // The kind was found from the content alone; here the extension serves as a second,
      // independent witness.
      if (name.ends_with(".gbrjob")) {
        EXPECT_EQ(kind, FileKind::job) << name;
      } else if (name.ends_with(".drl") || name.ends_with(".DRL")) {
        EXPECT_EQ(kind, FileKind::excellon) << name;
        // Drill files have layer 0 in the table, as job files do, so the role is checked as well.
        EXPECT_EQ(plan.choices[i].role, Role::drills) << name;
      } else {
        EXPECT_EQ(kind, FileKind::gerber) << name;
      }
    }
  }
}

}  // namespace
}  // namespace plotvex::exact
