/*
 * Loads the lattice_ and bastion_ libraries of the suite image over a scratch registry, and calls
 * the firewall-state object's operations by their position in its function table. Reload releases
 * the object and loads the library again, so switched states are shown to persist. The lattice_
 * library is loaded once and queried by name for whether LAN protection is supported and whether
 * its driver is installed. The positions pair up as switch 32 with state 26, LAN switch 31 with
 * state 25, and by-id switch 40 with state 39.
 */
#include "suite/qorbastion/FireWallStateContract.h"

#include <gtest/gtest.h>

#include "common/RegKey.h"
#include "suite/qorlattice/LatticeContract.h"
#include "tests/suite/ImageModule.h"
#include "tests/support/ScratchRegistry.h"

namespace velamen {
namespace {

using namespace bastion;

using StateFn = int(__stdcall*)(void* object);
using SwitchFn = int(__stdcall*)(void* object, int on);
using LanSwitchFn = int(__stdcall*)(void* object, int on, DWORD* restartNeeded);
using StateByIdFn = int(__stdcall*)(void* object, DWORD id);
using SwitchByIdFn = int(__stdcall*)(void* object, DWORD id, int on, DWORD* state);
using UnusedFn = HRESULT(__stdcall*)(void* object);

// The firewall-state and web-protection libraries of the image on a scratch
// registry. Operations are called by position, as the program's contract
// names them.
class FireWallStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.ok());
    lattice_ = test::LoadImageModule(L"sentinel\\Qorlattice.dll");
    ASSERT_TRUE(lattice_);
    Reload();
  }
  void TearDown() override { ReleaseObject(); }

  // Releases once and clears the pointer, so TearDown after a Reload never releases twice.
  void ReleaseObject() {
    if (object_ != nullptr) object_->Release();
    object_ = nullptr;
  }
  void Reload() {
    ReleaseObject();
    // The object is released before bastion_ takes the new module and frees the old one, so the
    // object never outlives the code behind it.
    bastion_ = test::LoadImageModule(L"sentinel\\Qorbastion.dll");
    ASSERT_TRUE(bastion_);
    const auto create = test::ExportByName<CreateFireWallStateFn>(bastion_.get(), kCreateFireWallStateExport);
    ASSERT_NE(nullptr, create);
    object_ = create();
    ASSERT_NE(nullptr, object_);
  }
  template <typename Fn>
  Fn At(size_t position) {
    // Only reads the pointer from the table; callers pass object_ again as the explicit first
    // argument.
    return test::OperationAt<Fn>(object_, position);
  }
  int LatticeAnswer(const char* name) {
    const auto answer = test::ExportByName<lattice::IsSupportedFn>(lattice_.get(), name);
    EXPECT_NE(nullptr, answer) << name;
    // Returns -1 after recording a failure when the export is missing.
    return answer != nullptr ? answer() : -1;
  }

  test::ScratchRegistry registry_;
  ScopedModule lattice_;
  ScopedModule bastion_;  // declared before the object it made, released after it
  IFireWallState* object_ = nullptr;
};

TEST_F(FireWallStateTest, StatesSwitchAtTheirPositionsAndSurviveAReload) {
  EXPECT_EQ(0, At<StateFn>(26)(object_)) << "off until switched on";
  EXPECT_EQ(0, At<StateFn>(25)(object_));
  EXPECT_EQ(0, At<StateByIdFn>(39)(object_, kCameraProtectionId));

  // Switches return nonzero on success; restart and state start at 7 so a write is visible, and
  // the by-id switch reports the new state 1.
  EXPECT_NE(0, At<SwitchFn>(32)(object_, 1));
  DWORD restart = 7;
  EXPECT_NE(0, At<LanSwitchFn>(31)(object_, 1, &restart));
  DWORD state = 7;
  EXPECT_NE(0, At<SwitchByIdFn>(40)(object_, kCameraProtectionId, 1, &state));
  EXPECT_EQ(1u, state);

  Reload();
  EXPECT_NE(0, At<StateFn>(26)(object_));
  EXPECT_NE(0, At<StateFn>(25)(object_));
  EXPECT_NE(0, At<StateByIdFn>(39)(object_, kCameraProtectionId));

  // Switching 32 off clears 26 but leaves 25, set by the LAN switch at 31, on.
  EXPECT_NE(0, At<SwitchFn>(32)(object_, 0));
  EXPECT_EQ(0, At<StateFn>(26)(object_));
  EXPECT_NE(0, At<StateFn>(25)(object_)) << "each protection has its own state";
}

TEST_F(FireWallStateTest, OnlyKnownIdsAndSwitchValuesAreTaken) {
  DWORD state = 7;
  // Id 23 is unknown: the call fails and state keeps 7, unwritten.
  EXPECT_EQ(0, At<SwitchByIdFn>(40)(object_, 23, 1, &state));
  EXPECT_EQ(7u, state);
  EXPECT_EQ(0, At<SwitchFn>(32)(object_, 2));
  DWORD restart = 7;
  EXPECT_EQ(0, At<LanSwitchFn>(31)(object_, -1, &restart));
  // The state out pointer may be null.
  EXPECT_NE(0, At<SwitchByIdFn>(40)(object_, kCameraProtectionId, 1, nullptr));
  // The by-id state does not know id 25 either; 26 is still off because the refused switch values
  // changed nothing.
  EXPECT_EQ(0, At<StateByIdFn>(39)(object_, 25));
  EXPECT_EQ(0, At<StateFn>(26)(object_));
  // Positions the program does not use answer "not implemented".
  for (size_t position : {3, 24, 27, 30, 33, 38}) {
    EXPECT_EQ(E_NOTIMPL, At<UnusedFn>(position)(object_)) << position;
  }
  IUnknown* unknown = nullptr;
  // Asking for its own id hands back the object with a reference added, which is released at once.
  ASSERT_EQ(S_OK, object_->QueryInterface(kIidFireWallState, reinterpret_cast<void**>(&unknown)));
  unknown->Release();
  EXPECT_EQ(E_NOINTERFACE, object_->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&unknown)));
}

TEST_F(FireWallStateTest, TheFirstLanSwitchOnInstallsTheDriverAndAsksForARestart) {
  // Lattice reports supported while the registry records nothing, and no driver yet.
  EXPECT_NE(0, LatticeAnswer(lattice::kIsSupportedExport)) << "supported unless recorded otherwise";
  EXPECT_EQ(0, LatticeAnswer(lattice::kIsDrvInstallExport));

  DWORD restart = 0;
  // The first switch-on installs the driver and sets restart to 1; later switches, on or off, set
  // it to 0.
  ASSERT_NE(0, At<LanSwitchFn>(31)(object_, 1, &restart));
  EXPECT_EQ(1u, restart);
  EXPECT_NE(0, LatticeAnswer(lattice::kIsDrvInstallExport));
  for (int on : {0, 1}) {
    restart = 7;
    ASSERT_NE(0, At<LanSwitchFn>(31)(object_, on, &restart));
    EXPECT_EQ(0u, restart) << on;
  }

  RegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, lattice::kLatticeKey, KEY_ALL_ACCESS));
  // Recording 0 under the lattice key makes it report unsupported; from then on, switching on
  // fails and the LAN state reads off.
  ASSERT_EQ(ERROR_SUCCESS, key.WriteDword(lattice::kSupportedValue, 0));
  EXPECT_EQ(0, LatticeAnswer(lattice::kIsSupportedExport));
  ASSERT_NE(0, At<LanSwitchFn>(31)(object_, 0, &restart)) << "switching off always works";
  EXPECT_EQ(0, At<LanSwitchFn>(31)(object_, 1, &restart)) << "not where LAN protection cannot run";
  EXPECT_EQ(0, At<StateFn>(25)(object_));
}

}  // namespace
}  // namespace velamen
