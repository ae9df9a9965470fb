// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ExtendedMath.h"

#include "core/ExactProduct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

Wide FastTwoSum(Extended a, Extended b)
{
    Extended s = a + b;
    return { s, b - (s - a) };
}

Wide TwoSum(Extended a, Extended b)
{
    Extended s = a + b;
    Extended bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

Wide Add(Wide x, Wide y)
{
    Wide s = TwoSum(x.hi, y.hi);
    return FastTwoSum(s.hi, s.lo + x.lo + y.lo);
}

Wide Negate(Wide x) { return { -x.hi, -x.lo }; }

// Coefficients and constants to about 128 bits, each the sum of two Extended values.
// 1/(2n+1)! with alternating signs, n = 0..17
constexpr Wide kSinTerms[] = {
    { 0x8000000000000000p-63L, 0.0L },
    { -0xAAAAAAAAAAAAAAABp-66L, 0xAAAAAAAAAAAAAAABp-131L },
    { 0x8888888888888889p-70L, -0xEEEEEEEEEEEEEEEFp-135L },
    { -0xD00D00D00D00D00Dp-76L, -0xD00D00D00D00D00Dp-148L },
    { 0xB8EF1D2AB6399C7Dp-82L, 0xAC1C88E500171DE4p-147L },
    { -0xD7322B3FAA271C7Fp-89L, -0xE8FC9706FB8E3C40p-155L },
    { 0xB092309D43684BE5p-96L, 0xE0CC748EBDA134EDp-163L },
    { -0xD73F9F399DC0F88Fp-104L, 0xF3529E22E6A02DC3p-170L },
    { 0xCA963B81856A5359p-112L, 0xC0A32EEE35FFD4EFp-178L },
    { -0x97A4DA340A0AB926p-120L, -0xA1EC3B7B9674B57Fp-185L },
    { 0xB8DC77B6E7AB8C5Fp-129L, 0xF146FCEE6E452185p-194L },
    { -0xBB0DA098B1C0CECCp-138L, 0x8F1F645013B0CF65p-204L },
    { 0x9F9E66E8B2FD46A7p-147L, 0x894832EEDE217128p-213L },
    { -0xE8D58E16E6751905p-157L, -0x9A18F15D427734A0p-222L },
    { 0x92CFCC5A1AC56BD6p-166L, -0xE78C44C876B714CDp-234L },
    { -0xA1A6973C1FADE217p-176L, -0xF7237D35FE1C89DBp-244L },
    { 0x9CC092A6E86A8DAAp-186L, -0xFA6400AD17BB055Ep-252L },
    { -0x86E2CE38B6C8F942p-196L, 0xC380A581F9DC4C50p-261L },
};
constexpr Wide kCosTerms[] = {
    { 0x8000000000000000p-63L, 0.0L },
    { -0x8000000000000000p-64L, 0.0L },
    { 0xAAAAAAAAAAAAAAABp-68L, -0xAAAAAAAAAAAAAAABp-133L },
    { -0xB60B60B60B60B60Bp-73L, -0xC16C16C16C16C16Cp-138L },
    { 0xD00D00D00D00D00Dp-79L, 0xD00D00D00D00D00Dp-151L },
    { -0x93F27DBBC4FAE397p-85L, -0xF016D3EA6678E4B6p-150L },
    { 0x8F76C77FC6C4BDAAp-92L, 0x9B530F59FD097D80p-158L },
    { -0xC9CBA54603E4E906p-100L, 0xA41D7440B8362AE6p-166L },
    { 0xD73F9F399DC0F88Fp-108L, -0xF3529E22E6A02DC3p-174L },
    { -0xB413C31DCBECBBDEp-116L, 0xFFB7795D3D55687Ap-181L },
    { 0xF2A15D201011283Dp-125L, 0x9CAD2BF8F0BABBFEp-190L },
    { -0x8671CB6DBFC294A3p-133L, 0xF36F480CC7138A88p-198L },
    { 0xF96780CB97ABBE65p-143L, 0x9680CF953B1440CEp-209L },
    { -0xC4742FE35272CD1Cp-152L, -0xF2050BA6B0149467p-217L },
    { 0x850C5131A842E9BAp-161L, -0xE8EB8F2AD5CAF56Dp-228L },
    { -0x9C9962823EB07306p-171L, -0xADED4C2989C574B2p-236L },
    { 0xA1A6973C1FADE217p-181L, 0xF7237D35FE1C89DBp-249L },
    { -0x9388118E07EBD0A0p-191L, 0xEBA96A0C5291E6EFp-257L },
};
constexpr Wide kExpTerms[] = {
    { 0x8000000000000000p-63L, 0.0L },
    { 0x8000000000000000p-63L, 0.0L },
    { 0x8000000000000000p-64L, 0.0L },
    { 0xAAAAAAAAAAAAAAABp-66L, -0xAAAAAAAAAAAAAAABp-131L },
    { 0xAAAAAAAAAAAAAAABp-68L, -0xAAAAAAAAAAAAAAABp-133L },
    { 0x8888888888888889p-70L, -0xEEEEEEEEEEEEEEEFp-135L },
    { 0xB60B60B60B60B60Bp-73L, 0xC16C16C16C16C16Cp-138L },
    { 0xD00D00D00D00D00Dp-76L, 0xD00D00D00D00D00Dp-148L },
    { 0xD00D00D00D00D00Dp-79L, 0xD00D00D00D00D00Dp-151L },
    { 0xB8EF1D2AB6399C7Dp-82L, 0xAC1C88E500171DE4p-147L },
    { 0x93F27DBBC4FAE397p-85L, 0xF016D3EA6678E4B6p-150L },
    { 0xD7322B3FAA271C7Fp-89L, 0xE8FC9706FB8E3C40p-155L },
    { 0x8F76C77FC6C4BDAAp-92L, 0x9B530F59FD097D80p-158L },
    { 0xB092309D43684BE5p-96L, 0xE0CC748EBDA134EDp-163L },
    { 0xC9CBA54603E4E906p-100L, -0xA41D7440B8362AE6p-166L },
    { 0xD73F9F399DC0F88Fp-104L, -0xF3529E22E6A02DC3p-170L },
    { 0xD73F9F399DC0F88Fp-108L, -0xF3529E22E6A02DC3p-174L },
    { 0xCA963B81856A5359p-112L, 0xC0A32EEE35FFD4EFp-178L },
    { 0xB413C31DCBECBBDEp-116L, -0xFFB7795D3D55687Ap-181L },
    { 0x97A4DA340A0AB926p-120L, 0xA1EC3B7B9674B57Fp-185L },
    { 0xF2A15D201011283Dp-125L, 0x9CAD2BF8F0BABBFEp-190L },
    { 0xB8DC77B6E7AB8C5Fp-129L, 0xF146FCEE6E452185p-194L },
    { 0x8671CB6DBFC294A3p-133L, -0xF36F480CC7138A88p-198L },
    { 0xBB0DA098B1C0CECCp-138L, -0x8F1F645013B0CF65p-204L },
    { 0xF96780CB97ABBE65p-143L, 0x9680CF953B1440CEp-209L },
    { 0x9F9E66E8B2FD46A7p-147L, 0x894832EEDE217128p-213L },
    { 0xC4742FE35272CD1Cp-152L, 0xF2050BA6B0149467p-217L },
    { 0xE8D58E16E6751905p-157L, 0x9A18F15D427734A0p-222L },
};
constexpr Wide kHalfPi = { 0xC90FDAA22168C235p-63L, -0xECE675D1FC8F8CBBp-129L };
constexpr Extended kLn2Part1 = 0xB17217F7D1CFp-48L;
constexpr Extended kLn2Part2 = 0xF35793C76730p-97L;
constexpr Extended kLn2Part3 = 0xFCBDABD03CD0C99Dp-166L;
// The bits of 2/pi after the binary point, 32 to an element, for reducing large arguments.
constexpr std::uint32_t kTwoOverPi[] = {
    0xA2F9836E,
    0x4E441529,
    0xFC2757D1,
    0xF534DDC0,
    0xDB629599,
    0x3C439041,
    0xFE5163AB,
    0xDEBBC561,
    0xB7246E3A,
    0x424DD2E0,
    0x06492EEA,
    0x09D1921C,
    0xFE1DEB1C,
    0xB129A73E,
    0xE88235F5,
    0x2EBB4484,
    0xE99C7026,
    0xB45F7E41,
    0x3991D639,
    0x835339F4,
    0x9C845F8B,
    0xBDF9283B,
    0x1FF897FF,
    0xDE05980F,
    0xEF2F118B,
    0x5A0A6D1F,
    0x6D367ECF,
    0x27CB09B7,
    0x4F463F66,
    0x9E5FEA2D,
    0x7527BAC7,
    0xEBE5F17B,
    0x3D0739F7,
    0x8A5292EA,
    0x6BFB5FB1,
    0x1F8D5D08,
    0x56033046,
    0xFC7B6BAB,
    0xF0CFBC20,
    0x9AF4361D,
    0xA9E39161,
    0x5EE61B08,
    0x6599855F,
    0x14A06840,
    0x8DFFD880,
    0x4D732731,
    0x06061556,
    0xCA73A8C9,
    0x60E27BC0,
    0x8C6B47C4,
    0x19C367CD,
    0xDCE8092A,
    0x8359C476,
    0x8B961CA6,
    0xDDAF44D1,
    0x5719053E,
    0xA5FF0705,
    0x3F7E33E8,
    0x32C2DE4F,
    0x98327DBB,
    0xC33D26EF,
    0x6B1E5EF8,
    0x9F3A1F35,
    0xCAF27F1D,
    0x87F12190,
    0x7C7C246A,
    0xFA6ED577,
    0x2D30433B,
    0x15C614B5,
    0x9D19C3C2,
    0xC4AD414D,
    0x2C5D000C,
    0x467D862D,
    0x71E39AC6,
    0x9B006233,
    0x7CD2B497,
    0xA7B4D555,
    0x37F63ED7,
    0x1810A3FC,
    0x764D2A9D,
    0x64ABD770,
    0xF87C6357,
    0xB07AE715,
    0x175649C0,
    0xD9D63B38,
    0x84A7CB23,
    0x24778AD6,
    0x23545AB9,
    0x1F001B0A,
    0xF1DFCE19,
    0xFF319F6A,
    0x1E666157,
    0x9947FBAC,
    0xD87F7EB7,
    0x652289E8,
    0x3260BFE6,
    0xCDC4EF09,
    0x366CD43F,
    0x5DD7DE16,
    0xDE3B5892,
    0x9BDE2822,
    0xD2E88628,
    0x4D58E232,
    0xCAC616E3,
    0x08CB7DE0,
    0x50C017A7,
    0x1DF35BE0,
    0x1834132E,
    0x62128301,
    0x48835B8E,
    0xF57FB0AD,
    0xF2E91E43,
    0x4A48D367,
    0x10D8DDAA,
    0x425FAECE,
    0x616AA428,
    0x0AB499D3,
    0xF2A6067F,
    0x775C83C2,
    0xA3883C61,
    0x78738A5A,
    0x8CAFBDD7,
    0x6F63A62D,
    0xCBBFF4EF,
    0x818D67C1,
    0x2645CA55,
    0x36D9CAD2,
    0xA8288D61,
    0xC277C912,
    0x1426049B,
    0x4612C459,
    0xC444C5C8,
    0x91B24DF3,
    0x1700AD43,
    0xD4E54929,
    0x10D5FDFC,
    0xBE00CC94,
    0x1EEECE70,
    0xF53E1380,
    0xF1ECC3E7,
    0xB328F8C7,
    0x9405933E,
    0x71C1B309,
    0x2EF3450B,
    0x9C12887B,
    0x20AB9FB5,
    0x2EC29247,
    0x2F327B6D,
    0x550C90A7,
    0x721FE76B,
    0x96CB314A,
    0x1679E279,
    0x4189DFF4,
    0x9794E884,
    0xE6E29731,
    0x996BED88,
    0x365F5F0E,
    0xFDBBB49A,
    0x486CA467,
    0x42727132,
    0x5D8DB815,
    0x9F09E5BC,
    0x25318D39,
    0x74F71C05,
    0x30010C0D,
    0x68084B58,
    0xEE2C90AA,
    0x4702E774,
    0x24D6BDA6,
    0x7DF77248,
    0x6EEF169F,
    0xA6948EF6,
    0x91B45153,
    0xD1F20ACF,
    0x3398207E,
    0x4BF56863,
    0xB25F3EDD,
    0x035D407F,
    0x89852952,
    0x55C06437,
    0x10D86D32,
    0x4832754C,
    0x5BD4714E,
    0x6E5445C1,
    0x090B69F5,
    0x2AD56614,
    0x9D072750,
    0x045DDB3B,
    0xB4C576EA,
    0x17F9877D,
    0x6B49BA27,
    0x1D296996,
    0xACCCC654,
    0x14AD6AE2,
    0x9089D988,
    0x50722CBE,
    0xA4049407,
    0x777030F3,
    0x27FC00A8,
    0x71EA49C2,
    0x663DE064,
    0x83DD9797,
    0x3FA3FD94,
    0x438C860D,
    0xDE41319D,
    0x39928C70,
    0xDDE7B717,
    0x3BDF082B,
    0x3715A080,
    0x5C93805A,
    0x921110D8,
    0xE80FAF80,
    0x6C4BFFDB,
    0x0F903876,
    0x185915A5,
    0x62BBCB61,
    0xB989C7BD,
    0x401004F2,
    0xD2277549,
    0xF6B6EBBB,
    0x22DBAA14,
    0x0A2F2689,
    0x76836433,
    0x3B091A94,
    0x0EAA3A51,
    0xC2A31DAE,
    0xEDAF1226,
    0x5C4DC26D,
    0x9C7A2D97,
    0x56C0833F,
    0x03F6F009,
    0x8C402B99,
    0x316D07B4,
    0x3915200C,
    0x5BC3D8C4,
    0x92F54BAD,
    0xC6A5CA4E,
    0xCD37A736,
    0xA9E69492,
    0xAB6842DD,
    0xDE6319EF,
    0x8C76528B,
    0x6837DBFC,
    0xABA1AE31,
    0x15DFA1AE,
    0x00DAFB0C,
    0x664D64B7,
    0x05ED3065,
    0x29BF5657,
    0x3AFF47B9,
    0xF96AF3BE,
    0x75DF9328,
    0x3080ABF6,
    0x8C6615CB,
    0x040622FA,
    0x1DE4D9A4,
    0xB33D8F1B,
    0x5709CD36,
    0xE9424EA4,
    0xBE13B523,
    0x331AAAF0,
    0xA8654FA5,
    0xC1D20F3F,
    0x0BCD785B,
    0x76F92304,
    0x8B7B7217,
    0x8953A6C6,
    0xE26E6F00,
    0xEBEF584A,
    0x9BB7DAC4,
    0xBA66AACF,
    0xCF761D02,
    0xD12DF1B1,
    0xC1998C77,
    0xADC3DA48,
    0x86A05DF7,
    0xF480C62F,
    0xF0AC9AEC,
    0xDDBC5C3F,
    0x6DDED01F,
    0xC790B6DB,
    0x2A3A25A3,
    0x9AAF0093,
    0x53AD0457,
    0xB6B42D29,
    0x7E804BA7,
    0x07DA0EAA,
    0x76A1597B,
    0x2A12162D,
    0xB7DCFDE5,
    0xFAFEDB89,
    0xFDBE896C,
    0x76E4FCA9,
    0x0670803E,
    0x156E85FF,
    0x87FD073E,
    0x28336761,
    0x86182AEA,
    0xBD4DAFE7,
    0xB36E6D8F,
    0x3967955B,
    0xBF3148D7,
    0x8416DF30,
    0x432DC735,
    0x6125CE70,
    0xC9B8CB30,
    0xFD6CBFA2,
    0x00A4E46C,
    0x05A0DD5A,
    0x476F21D2,
    0x1262845C,
    0xB9496170,
    0xE0566B01,
    0x52993755,
    0x50B7D51E,
    0xC4F1335F,
    0x6E13E430,
    0x5DA92E85,
    0xC3B21D36,
    0x32A1A4B7,
    0x08D4B1EA,
    0x21F716E4,
    0x698F77FF,
    0x2780030C,
    0x2D408DA0,
    0xCD4F99A5,
    0x20D3A2B3,
    0x0A5D2F42,
    0xF9B4CBDA,
    0x11D0BE7D,
    0xC1DB9BBD,
    0x17AB81A2,
    0xCA5C6A08,
    0x17552E55,
    0x0027F014,
    0x7F8607E1,
    0x640B148D,
    0x4196DEBE,
    0x872AFDDA,
    0xB6256B34,
    0x897BFEF3,
    0x059EBFB9,
    0x4F6A68A8,
    0x2A4A5AC4,
    0x4FBCF82D,
    0x985AD795,
    0xC7F48D4D,
    0x0DA63A20,
    0x5F57A4B1,
    0x3F149538,
    0x800120CC,
    0x86DD71B6,
    0xDEC9F560,
    0xBF11654D,
    0x6B0701AC,
    0xB08CD0C0,
    0xB2485551,
    0x0EFB1EC3,
    0x72953B06,
    0xA33540C0,
    0x7BDC06CC,
    0x45E0FA29,
    0x4EC8CAD6,
    0x41F3E8DE,
    0x647CD864,
    0x9B31BED9,
    0xC397A4D4,
    0x5877C5E3,
    0x6913DAF0,
    0x3C3ABA46,
    0x18465F75,
    0x55F5BDD2,
    0xC6926E5D,
    0x2EACED44,
    0x0E423E1C,
    0x87C461E9,
    0xFD29F3D6,
    0xE7CA7C22,
    0x35916FC5,
    0xE0088DD7,
    0xFFE26A6E,
    0xC6FDB0C1,
    0x0893745D,
    0x7CB2AD6B,
    0x9D6ECD7B,
    0x723E6A11,
    0xC6A9CFF7,
    0xDF7329BA,
    0xC9B55100,
    0xB70DB2E2,
    0x24BA7460,
    0x7DE58AD8,
    0x742C150D,
    0x0C188194,
    0x667E1629,
    0x01767A9F,
    0xBEFDFDEF,
    0x4556367E,
    0xD913D9EC,
    0xB9BA8BFC,
    0x97C427A8,
    0x31C36EF1,
    0x36C59456,
    0xA8D8B5A8,
    0xB40ECCCF,
    0x2D891234,
    0x576F8956,
    0x2CE3CE99,
    0xB920D6AA,
    0x5E6B9C2A,
    0x3ECC5F11,
    0x4A0BFDFB,
    0xF4E16D3B,
    0x8E2C86E2,
    0x84D4E9A9,
    0xB4FCD1EE,
    0xEFC9352E,
    0x61392F44,
    0x2138C8D9,
    0x1B0AFC81,
    0x6A4AFBD8,
    0x1C2F84B4,
    0x538C994E,
    0xCC2254DC,
    0x552AD6C6,
    0xC096190B,
    0xB8701A64,
    0x9569605A,
    0x26EE523F,
    0x0F117F11,
    0xB5F4F5CB,
    0xFC2DBC34,
    0xEEBC34CC,
    0x5DE8605E,
    0xDD9B8E67,
    0xEF3392B8,
    0x17C99B58,
    0x61BC57E1,
    0xC6835110,
    0x3ED84871,
    0xDDDD1C2D,
    0xA118AF46,
    0x2C21D7F3,
    0x59987AD9,
    0xC0549EFA,
    0x864FFC06,
    0x56AE79E5,
    0x36228922,
    0xAD38DC93,
    0x67AAE855,
    0x3826829B,
    0xE7CAA40D,
    0x51B13399,
    0x0ED7A948,
    0x0569F0B2,
    0x65A7887F,
    0x974C8836,
    0xD1F9B392,
    0x214A827B,
    0x21CF98DC,
    0x9F405547,
    0xDC3A74E1,
    0x42EB67DF,
    0x9DFE5FD4,
    0x5EA4677B,
    0x7AACBAA2,
    0xF6552388,
    0x2B55BA41,
    0x086E5986,
    0x2A218347,
    0x39E6E389,
    0xD49EE540,
    0xFB49E956,
    0xFFCA0F1C,
    0x8A59C52B,
    0xFA94C5C1,
    0xD3CFC50F,
    0xAE5ADB86,
    0xC5476243,
    0x853B8621,
    0x94792C87,
    0x61107B4C,
    0x2A1A2C80,
    0x12BF4390,
    0x2688893C,
    0x78E4C4A8,
    0x7BDBE5C2,
    0x3AC4EAF4,
    0x268A67F7,
    0xBF920D2B,
    0xA365B193,
    0x3D0B7CBD,
    0xDC51A463,
    0xDD27DDE1,
    0x6919949A,
    0x9529A828,
    0xCE68B4ED,
    0x09209F44,
    0xCA984E63,
    0x8270237C,
    0x7E32B90F,
    0x8EF5A7E7,
    0x561408F1,
    0x212A9DB5,
    0x4D7E6F51,
    0x19A5ABF9,
    0xB5D6DF82,
    0x61DD9602,
    0x36169F3A,
    0xC4A1A283,
    0x6DED727A,
    0x8D39A9B8,
    0x825C326B,
    0x5B2746ED,
    0x34007700,
    0xD255F4FC,
    0x4D590180,
    0x71E0E13F,
    0x89B295F3,
    0x64A8F1AE,
    0xA74B38FC,
    0x4CEAB2BB,
    0x47270BAB,
    0xC3A734BA,
    0x6052DD34,
    0xF8563AEB,
    0x7E8A31BB,
    0x365895B7,
    0x47F7A994,
    0xC3AAD392,
    0x251E7F3E,
    0xD8974EBB,
    0xA94FD8AE,
    0x01E661B4,
    0x393D8EA5,
    0x23AA3306,
    0x8E1633B5,
    0x3BB1881D,
    0x3A9D4013,
    0xD0CC1BE5,
    0xF862E73B,
    0xF28F39B5,
    0xBF0BC235,
    0x22747EA2,
    0x47C0D52D,
    0x1F19ADD3,
    0x9094DFA0,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
    0x00000000,
};

template <std::size_t N> Wide Horner(const Wide (&terms)[N], Wide x)
{
    Wide sum = terms[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        sum = Add(Multiply(sum, x), terms[i]);
    return sum;
}

// Taylor series on |r| <= pi/4; the last terms are below 2**-140 of the first.
Wide SinKernel(Wide r) { return Multiply(Horner(kSinTerms, Multiply(r, r)), r); }

Wide CosKernel(Wide r) { return Horner(kCosTerms, Multiply(r, r)); }

struct Reduced {
    Wide r; // in [-pi/4, pi/4]
    int quadrant; // x = quadrant * pi/2 + r, modulo 2 pi
};

// 32 bits of 2/pi starting at bit index first (1 is the first bit after the point).
std::uint32_t TwoOverPiBits(int first)
{
    const int word = (first - 1) / 32;
    const int shift = (first - 1) % 32;
    const std::size_t count = std::size(kTwoOverPi);
    std::uint64_t pair =
        static_cast<std::uint64_t>(static_cast<std::size_t>(word) < count ? kTwoOverPi[word] : 0)
        << 32;
    if (static_cast<std::size_t>(word) + 1 < count)
        pair |= kTwoOverPi[word + 1];
    return static_cast<std::uint32_t>(pair >> (32 - shift));
}

// Exact reduction of x >= pi/4 by pi/2: x * 2/pi modulo 4 in integer arithmetic over enough
// bits of 2/pi that even the x closest to a multiple of pi/2 keeps 128 good bits.
Reduced ReduceLarge(Extended x)
{
    int binary = 0;
    const Extended m = std::frexp(x, &binary);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
    const int e = binary - 64; // x = mantissa * 2**e

    // Bits of 2/pi with index below e - 1 only add multiples of 4 to x * 2/pi.
    constexpr int kWords = 12;
    constexpr int kBits = 32 * kWords;
    const int first = std::max(1, e - 1);
    std::array<std::uint32_t, kWords> window {}; // least significant first
    for (int k = 0; k < kWords; ++k)
        window[static_cast<std::size_t>(kWords - 1 - k)] = TwoOverPiBits(first + 32 * k);

    std::array<std::uint32_t, kWords + 3> product {};
    for (int a = 0; a < 2; ++a) {
        const std::uint64_t factor = a == 0 ? (mantissa & 0xFFFFFFFFu) : (mantissa >> 32);
        std::uint64_t carry = 0;
        for (int b = 0; b < kWords; ++b) {
            std::uint64_t t = factor * window[static_cast<std::size_t>(b)]
                + product[static_cast<std::size_t>(a + b)] + carry;
            product[static_cast<std::size_t>(a + b)] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[static_cast<std::size_t>(a + kWords)] = static_cast<std::uint32_t>(carry);
    }
    auto bit = [&](int j) -> int {
        if (j < 0 || j >= 32 * (kWords + 2))
            return 0;
        return (product[static_cast<std::size_t>(j / 32)] >> (j % 32)) & 1;
    };
    // Bit j of the product weighs 2**(j - unit).
    const int unit = first + kBits - 1 - e;
    int quadrant = 2 * bit(unit + 1) + bit(unit);

    // The fraction as a signed value in [-1/2, 1/2): take 1 minus it when it is 1/2 or more.
    const bool negative = bit(unit - 1) == 1;
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        std::uint64_t borrow = 1;
        for (auto &limb : product) {
            std::uint64_t t =
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(~limb)) + borrow;
            limb = static_cast<std::uint32_t>(t);
            borrow = t >> 32;
        }
    }
    int top = unit - 1;
    while (top >= 0 && bit(top) == 0)
        --top;
    if (top < 0)
        return { { 0, 0 }, quadrant };
    auto bits64 = [&](int from) {
        std::uint64_t v = 0;
        for (int j = from; j > from - 64; --j)
            v = (v << 1) | static_cast<std::uint64_t>(bit(j));
        return v;
    };
    const Extended hi = std::ldexp(static_cast<Extended>(bits64(top)), top - 63 - unit);
    const Extended lo = std::ldexp(static_cast<Extended>(bits64(top - 64)), top - 127 - unit);
    Wide r = Multiply(FastTwoSum(hi, lo), kHalfPi);
    return { negative ? Negate(r) : r, quadrant };
}

Reduced Reduce(Extended ax)
{
    if (ax < kHalfPi.hi / 2)
        return { { ax, 0 }, 0 };
    return ReduceLarge(ax);
}

} // namespace

Extended ExtendedSin(Extended x)
{
    if (!std::isfinite(x))
        return std::sin(x);
    Reduced red = Reduce(std::fabs(x));
    Wide s = (red.quadrant & 1) ? CosKernel(red.r) : SinKernel(red.r);
    Extended v = red.quadrant >= 2 ? -s.hi : s.hi;
    return x < 0 ? -v : v;
}

Extended ExtendedCos(Extended x)
{
    if (!std::isfinite(x))
        return std::cos(x);
    Reduced red = Reduce(std::fabs(x));
    Wide c = (red.quadrant & 1) ? SinKernel(red.r) : CosKernel(red.r);
    return (red.quadrant == 1 || red.quadrant == 2) ? -c.hi : c.hi;
}

Extended ExtendedExp(Extended x)
{
    // Inside these bounds the result is a normal number; outside, the library overflows,
    // rounds the denormal or returns NaN with the proper flags.
    if (!(x > -11354 && x < 11356))
        return std::exp(x);
    const Extended k = std::nearbyint(x * 1.44269504088896340736L);
    // x - k ln 2 with ln 2 in three parts; the first two times k are exact.
    Wide r = TwoSum(x, -k * kLn2Part1);
    r = Add(r, { -k * kLn2Part2, 0 });
    const Extended p3 = k * kLn2Part3;
    r = Add(r, { -p3, -ProductError(k, kLn2Part3, p3) });
    Wide e = Horner(kExpTerms, r);
    return std::ldexp(e.hi, static_cast<int>(k));
}
