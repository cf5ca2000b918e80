// vdxpack: builds, diffs, verifies and inspects .vdx packages and patches.
// Exit codes: 0 success, 1 a failed verify (or a failed operation), 2 bad use.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/native/Vdx.h"
#include "platform/native/VdxMulti.h"

namespace {

using namespace yr::vdx;

// A new option has to be added both here and to the lists main hands to parse, which refuses a
// flag it was not given.
constexpr const char* kUsage =
    "usage:\n"
    "  vdxpack keygen SECRET PUBLIC\n"
    "      writes a new Ed25519 key pair (hex text files)\n"
    "  vdxpack build DIR OUT --name NAME --main N --version A.B.C.D --key SECRET [--store]\n"
    "      packs every file under DIR into a signed package (--store: no compression)\n"
    "  vdxpack diff OLD NEW [OLD NEW ...] OUT --key SECRET\n"
    "      writes a signed patch that turns package OLD into package NEW\n"
    "  vdxpack merge DIR PATCH --pubkey PUBLIC\n"
    "      applies a patch (one target or several) to the packages it names in DIR\n"
    "  vdxpack verify FILE --pubkey PUBLIC\n"
    "      checks the signature, the index and every entry's hash\n"
    "  vdxpack list FILE\n"
    "      prints the header and one line per entry\n"
    "  vdxpack cat FILE PATH\n"
    "      writes one entry to stdout\n"
    "  vdxpack --help\n";

int usage(const std::string& why) {
    std::cerr << "vdxpack: " << why << " (vdxpack --help for usage)\n";
    return 2;
}

int failed(const std::string& why) {
    std::cerr << "vdxpack: " << why << "\n";
    return 1;
}

// Positional arguments and --flag value pairs.
struct Args {
    std::vector<std::string> pos;
    // Keys keep their leading dashes, as in "--key". A repeated flag keeps its last value.
    std::map<std::string, std::string> flags;
    // Empty when parsing succeeded; main checks it before a command runs.
    std::string error;
};

Args parse(int argc, char** argv, int from, const std::vector<std::string>& valueFlags,
           const std::vector<std::string>& boolFlags) {
    Args a;
    // Options and positional arguments may be mixed in any order; pos keeps the positional ones in
    // the order given.
    for (int i = from; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            bool isValue = false, isBool = false;
            for (const auto& f : valueFlags) isValue = isValue || f == s;
            for (const auto& f : boolFlags) isBool = isBool || f == s;
            if (isBool) {
                // The value only marks presence; build asks count, not the text.
                a.flags[s] = "1";
            } else if (isValue && i + 1 < argc) {
                // The next argument is taken as it stands and skipped by the loop, so it does not
                // land in pos as well.
                a.flags[s] = argv[++i];
            } else {
                a.error = isValue ? s + " needs a value" : "unknown option " + s;
                return a;
            }
        } else {
            a.pos.push_back(s);
        }
    }
    return a;
}

// "A.B.C.D" (1 to 4 parts, each 0..255) -> number.
bool parseVersion(const std::string& text, uint32_t& out) {
    // Parts that are not given stay 0, so "1.2" means 1.2.0.0.
    uint32_t parts[4] = {0, 0, 0, 0};
    int n = 0;
    std::string cur;
    auto flush = [&]() {
        if (cur.empty()) return true;
        // A fifth part is refused before it could be written past the array, and the limit of
        // three digits keeps stoul far from overflow.
        if (n == 4 || cur.size() > 3) return false;
        unsigned v = static_cast<unsigned>(std::stoul(cur));
        if (v > 255) return false;
        parts[n++] = v;
        cur.clear();
        return true;
    };
    for (char c : text) {
        if (c == '.') {
            if (!flush()) return false;
        } else if (c >= '0' && c <= '9') {
            cur += c;
        } else {
            return false;
        }
    }
    // The last part has no dot after it, so it needs its own flush. n stays 0 for text without
    // digits.
    if (!flush() || n == 0) return false;
    out = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
    return true;
}

std::string versionText(uint32_t v) {
    // Reverses parseVersion but prints all four parts, so 0x01020000 reads 1.2.0.0.
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 255) + "." +
           std::to_string((v >> 8) & 255) + "." + std::to_string(v & 255);
}

bool loadSecret(const std::string& path, SecretKey& sk, std::string* error) {
    return readKeyFile(path, sk.data(), sk.size(), error);
}

int keygen(const Args& a) {
    if (a.pos.size() != 2) return usage("keygen needs SECRET and PUBLIC");
    PublicKey pk;
    SecretKey sk;
    generateKeyPair(pk, sk);
    std::string err;
    // The secret is written first; when that fails, the public file is not attempted.
    if (!writeKeyFile(a.pos[0], sk.data(), sk.size(), &err) ||
        !writeKeyFile(a.pos[1], pk.data(), pk.size(), &err))
        return failed(err);
    return 0;
}

int build(const Args& a) {
    if (a.pos.size() != 2) return usage("build needs DIR and OUT");
    for (const char* f : {"--name", "--main", "--version", "--key"})
        if (!a.flags.count(f)) return usage(std::string("build needs ") + f);
    BuildOptions opts;
    opts.name = a.flags.at("--name");
    if (opts.name.empty() || opts.name.find('/') != std::string::npos)
        return usage("--name must be a plain file name");
    const std::string& main = a.flags.at("--main");
    // The length test comes before stoull so that a long run of digits cannot make it throw. Ten
    // digits are enough for 4294967295; 4294967296 passes the length test and is refused by the
    // range test.
    if (main.empty() || main.size() > 10 ||
        main.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(main) > 0xffffffffull)
        return usage("--main must be a whole number");
    opts.mainVersion = static_cast<uint32_t>(std::stoull(main));
    if (!parseVersion(a.flags.at("--version"), opts.subVersion))
        return usage("--version must be A.B.C.D with parts 0 to 255");
    if (a.flags.count("--store")) opts.zstdLevel = 0;
    SecretKey sk;
    std::string err;
    // A key file that cannot be read counts as bad use and exits with 2, while failures in the
    // packing itself exit with 1.
    if (!loadSecret(a.flags.at("--key"), sk, &err)) return usage(err);
    std::vector<Source> sources;
    if (!collectFolder(a.pos[0], sources, &err)) return failed(err);
    if (!buildPackage(std::move(sources), opts, sk, a.pos[1], &err)) return failed(err);
    return 0;
}

// One pair: a patch of one target. Several pairs: a multi-target patch, one section each.
int diff(const Args& a) {
    // Pairs plus OUT always make an odd count: 3 for one pair, 5 for two. Four arguments would
    // leave an OLD without its NEW.
    if (a.pos.size() < 3 || a.pos.size() % 2 != 1) return usage("diff needs OLD NEW pairs and OUT");
    if (!a.flags.count("--key")) return usage("diff needs --key");
    SecretKey sk;
    std::string err;
    if (!loadSecret(a.flags.at("--key"), sk, &err)) return usage(err);
    const std::string& out = a.pos.back();
    if (a.pos.size() == 3) {
        if (!buildPatch(a.pos[0], a.pos[1], sk, out, &err)) return failed(err);
        return 0;
    }
    std::vector<std::string> sections;
    int status = 0;
    // The bound stops before OUT. With five arguments i takes 0 and 2, giving OUT.section0 and
    // OUT.section1.
    for (size_t i = 0; i + 1 < a.pos.size(); i += 2) {
        std::string section = out + ".section" + std::to_string(i / 2);
        // Recorded before the build, so that the cleanup also removes a section whose build failed
        // halfway.
        sections.push_back(section);
        if (!buildPatch(a.pos[i], a.pos[i + 1], sk, section, &err)) {
            status = failed(err);
            break;
        }
    }
    // Sections are joined only when all of them were built. An empty string from writeMultiPatch
    // means success.
    if (status == 0) err = yr::vdx::writeMultiPatch(sections, out);
    // The section files go away on success and failure alike, which is why the loop sets status
    // and breaks instead of returning.
    for (const auto& s : sections) std::remove(s.c_str());
    if (status == 0 && !err.empty()) status = failed(err);
    return status;
}

// Each section goes to the package it names in DIR, as the client merges it: written beside,
// verified, fsynced, renamed over the old one.
int merge(const Args& a) {
    if (a.pos.size() != 2) return usage("merge needs DIR and PATCH");
    if (!a.flags.count("--pubkey")) return usage("merge needs --pubkey");
    PublicKey pk;
    std::string err;
    if (!readKeyFile(a.flags.at("--pubkey"), pk.data(), pk.size(), &err)) return usage(err);
    auto sections = splitMultiPatch(a.pos[1], &err);
    if (!sections) return failed(a.pos[1] + ": " + err);
    // Has to be read before the push_back below, after which the list is never empty. It tells
    // split-off files from the user's own patch, which the cleanup would otherwise delete.
    bool multi = !sections->empty();
    // An empty list means the patch has a single target, so the file itself serves as the only
    // section.
    if (!multi) sections->push_back(a.pos[1]);
    int status = 0;
    for (const auto& path : *sections) {
        auto patch = Reader::open(path, &pk, &err);
        // The kind is tested too, because a whole package can also be opened by Reader but has no
        // target to merge into.
        if (!patch || patch->kind() != Kind::Patch) {
            status = failed(path + ": not a signed patch: " + err);
            break;
        }
        // The package to change is named by the patch, not by the command line.
        std::string target = a.pos[0] + "/" + patch->patch().target;
        // The new file is made in the target's own folder because a rename cannot cross file
        // systems. The first failure ends the loop, and targets merged before it stay merged.
        if (mergePatch(target, *patch, pk, target + ".merge", &err) != MergeResult::Ok) {
            status = failed(target + ": " + err);
            break;
        }
    }
    if (multi)
        for (const auto& path : *sections) std::remove(path.c_str());
    return status;
}

int verify(const Args& a) {
    if (a.pos.size() != 1) return usage("verify needs FILE");
    if (!a.flags.count("--pubkey")) return usage("verify needs --pubkey");
    PublicKey pk;
    std::string err;
    if (!readKeyFile(a.flags.at("--pubkey"), pk.data(), pk.size(), &err)) return usage(err);
    auto r = Reader::open(a.pos[0], &pk, &err);
    // Opening and the full check both have to succeed; either failure exits with 1, so a script
    // can tell a bad file from bad use, which gives 2.
    if (!r || !r->verifyAll(&err)) return failed(a.pos[0] + ": verify failed: " + err);
    std::cout << a.pos[0] << ": OK (" << r->entryCount() << " entries)\n";
    return 0;
}

int list(const Args& a) {
    if (a.pos.size() != 1) return usage("list needs FILE");
    std::string err;
    // No public key is passed, so a listing does not vouch for the signature; verify is the
    // command for that.
    auto r = Reader::open(a.pos[0], nullptr, &err);
    if (!r) return failed(a.pos[0] + ": " + err);
    std::cout << "name " << r->name() << "\n"
              << "kind " << (r->kind() == Kind::Patch ? "patch" : "package") << "\n"
              << "main " << r->mainVersion() << "\n"
              << "version " << versionText(r->subVersion()) << "\n"
              << "key " << toHex(r->keyId().data(), r->keyId().size()) << "\n"
              << "entries " << r->entryCount() << "\n";
    if (r->kind() == Kind::Patch) {
        const auto& p = r->patch();
        std::cout << "target " << p.target << " main " << p.targetMain << " from "
                  << versionText(p.fromSub) << " to " << versionText(p.toSub) << "\n";
        for (const auto& rm : p.removed) std::cout << "removed " << rm << "\n";
    }
    // Lines are printed while the entries are walked, so a failure can follow partial output. The
    // exit code tells whether the list is complete.
    bool ok = r->forEach(
        [](const Entry& e) {
            // Columns are separated by tabs: full size, stored size, compression, the first 8
            // bytes of the hash as 16 hex digits, and the path.
            std::cout << e.size << "\t" << e.storedSize << "\t"
                      << (e.compression == Compression::Zstd ? "zstd" : "none") << "\t"
                      << toHex(e.hash.data(), 8) << "\t" << e.path << "\n";
        },
        &err);
    if (!ok) return failed(a.pos[0] + ": " + err);
    return 0;
}

int cat(const Args& a) {
    if (a.pos.size() != 2) return usage("cat needs FILE and PATH");
    std::string err;
    auto r = Reader::open(a.pos[0], nullptr, &err);
    if (!r) return failed(a.pos[0] + ": " + err);
    auto data = r->read(a.pos[1], &err);
    // An empty err means that the read itself met no error and the path is simply not in the
    // package.
    if (!data) return failed(a.pos[1] + ": " + (err.empty() ? "no such entry" : err));
    // Written by length, since an entry may hold zero bytes. Messages go to stderr, so stdout
    // carries nothing but the entry.
    std::fwrite(data->data(), 1, data->size(), stdout);
    // Buffered bytes may reach stdout only here, so a full disk or a closed pipe can show up as a
    // failed flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no command");
    std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << kUsage;
        return 0;
    }
    // Each command accepts only its own flags: "list --key k" ends with "unknown option --key" and
    // exit code 2.
    Args a;
    if (cmd == "keygen")
        a = parse(argc, argv, 2, {}, {});
    else if (cmd == "build")
        a = parse(argc, argv, 2, {"--name", "--main", "--version", "--key"}, {"--store"});
    else if (cmd == "diff")
        a = parse(argc, argv, 2, {"--key"}, {});
    else if (cmd == "verify" || cmd == "merge")
        a = parse(argc, argv, 2, {"--pubkey"}, {});
    else if (cmd == "list" || cmd == "cat")
        a = parse(argc, argv, 2, {}, {});
    else
        return usage("unknown command " + cmd);
    if (!a.error.empty()) return usage(a.error);
    if (cmd == "keygen") return keygen(a);
    if (cmd == "build") return build(a);
    if (cmd == "diff") return diff(a);
    if (cmd == "verify") return verify(a);
    if (cmd == "merge") return merge(a);
    if (cmd == "list") return list(a);
    // Only cat is left here, because unknown names were refused above. A new command needs a
    // branch in both chains; with the first alone it would run as cat.
    return cat(a);
}
