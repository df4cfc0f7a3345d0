#!/usr/bin/python3
"""Writes the SD files and molfiles that two other programs produce, for the file tests and as
fuzz seeds. RDKit (Debian's python3-rdkit) and Open Babel (Debian's openbabel, the `obabel`
program) are needed only to run this script; the tests read the files it wrote, so CI needs
neither. Run it again only when the molecule list changes, then run rdkit_oracle.py:
    /usr/bin/python3 tests/chem/make_sd_fixtures.py

Written files (tests/data/chem/):
  cdk2_rdkit.sdf      47 docking ligands (rdkit-data's cdk2.sdf) with their hydrogens removed
                      by RDKit, so protonated amines stand as N+ without a hydrogen; one
                      data item MELTP = record number (a test value) in RDKit's header form
                      ">  <MELTP>  (n) "
  cdk2_obabel.sdf     the same records read and written again by Open Babel (">  <MELTP>")
  small_rdkit.sdf     small charged, isotope-labelled and far-flung molecules (M  CHG, M  ISO,
                      coordinates that touch: "    1.0000-1000.0000")
  small_obabel.sdf    the same written by Open Babel
  v3000_mixed.sdf     V3000 records by RDKit and Open Babel between V2000 records; the reader
                      refuses the V3000 ones and reads on
fuzz/corpus/: seeds for fuzz_sdfile (the small files and a few ligands), fuzz_molfile and
fuzz_ctab (V2000 and V3000 molfiles of both programs; a connection table is a molfile without
its three header lines).
"""
import os
import subprocess
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
data = os.path.join(root, "tests", "data", "chem")
corpus = os.path.join(root, "fuzz", "corpus")

# Charged atoms whose hydrogens the valence rules must count, isotopes, and nitrogen,
# phosphorus and carbon in the special cases of those rules.
SMALL = [
    ("trimethylammonium", "C[NH+](C)C"),
    ("tetramethylammonium", "C[N+](C)(C)C"),
    ("pyridinium", "c1cc[nH+]cc1"),
    ("dimethyloxonium", "C[OH+]C"),
    ("trimethylsulfonium", "C[S+](C)C"),
    ("dimethylsulfonium", "C[SH+]C"),
    ("tetramethylphosphonium", "C[P+](C)(C)C"),
    ("trimethylphosphonium", "C[PH+](C)C"),
    ("nitrobenzene", "[O-][N+](=O)c1ccccc1"),
    ("methyl isocyanide", "C[N+]#[C-]"),
    ("acetonitrile", "CC#N"),
    ("methanol-d3", "[2H]C([2H])([2H])O"),
    ("13C-benzoic acid", "O=[13C](O)c1ccccc1"),
    ("glycine zwitterion", "[NH3+]CC(=O)[O-]"),
    ("far-flung ethanol", "CCO"),
]


def obabel(src, dst, *options):
    subprocess.run(["obabel", src, "-O", dst, *options], check=True, capture_output=True)


def write_sd(path, mols, v3000=None):
    w = Chem.SDWriter(path)
    for i, m in enumerate(mols):
        w.SetForceV3000(bool(v3000 and v3000[i]))
        w.write(m)
    w.close()


def ligands():
    src = "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf"
    out = []
    for i, m in enumerate(Chem.SDMolSupplier(src, removeHs=False)):
        if m is None:
            continue
        m = Chem.RemoveHs(m)
        for p in list(m.GetPropNames()):
            m.ClearProp(p)
        m.SetProp("MELTP", str(i + 1))
        out.append(m)
    return out


def small():
    out = []
    for name, smiles in SMALL:
        m = Chem.MolFromSmiles(smiles)
        AllChem.Compute2DCoords(m)
        if name.startswith("far-flung"):
            conf = m.GetConformer()
            for a in range(m.GetNumAtoms()):
                p = conf.GetAtomPosition(a)
                conf.SetAtomPosition(a, (1.0 + a, -1000.0 - 250.0 * a, 0.0))
        m.SetProp("_Name", name)
        m.SetProp("CAS_RN", "7732-18-5" if name == "far-flung ethanol" else "")
        out.append(m)
    return out


def main():
    os.makedirs(data, exist_ok=True)
    lig = ligands()
    write_sd(os.path.join(data, "cdk2_rdkit.sdf"), lig)
    obabel(os.path.join(data, "cdk2_rdkit.sdf"), os.path.join(data, "cdk2_obabel.sdf"))
    sm = small()
    write_sd(os.path.join(data, "small_rdkit.sdf"), sm)
    obabel(os.path.join(data, "small_rdkit.sdf"), os.path.join(data, "small_obabel.sdf"))

    # V3000 between V2000: pyridinium V2000, then both programs' V3000, then ethanol V2000.
    tmp3 = os.path.join(data, "v3000_tmp.sdf")
    write_sd(tmp3, [sm[2]])
    ob3 = os.path.join(data, "v3000_ob.sdf")
    obabel(tmp3, ob3, "-x3")
    rd = os.path.join(data, "v3000_rd.sdf")
    write_sd(rd, [sm[2], sm[1], sm[0]], v3000=[False, True, False])
    with open(os.path.join(data, "v3000_mixed.sdf"), "w") as f:
        text_rd = open(rd).read().split("$$$$\n")
        f.write(text_rd[0] + "$$$$\n" + text_rd[1] + "$$$$\n")
        f.write(open(ob3).read())
        f.write(text_rd[2] + "$$$$\n")
    for p in (tmp3, ob3, rd):
        os.remove(p)

    # Fuzz seeds.
    sd_dir = os.path.join(corpus, "fuzz_sdfile")
    mol_dir = os.path.join(corpus, "fuzz_molfile")
    ctab_dir = os.path.join(corpus, "fuzz_ctab")
    for d in (sd_dir, mol_dir, ctab_dir):
        os.makedirs(d, exist_ok=True)
    for name in ("small_rdkit.sdf", "small_obabel.sdf", "v3000_mixed.sdf"):
        with open(os.path.join(data, name)) as s, open(os.path.join(sd_dir, name), "w") as d:
            d.write(s.read())
    for name in ("cdk2_rdkit.sdf", "cdk2_obabel.sdf"):
        records = open(os.path.join(data, name)).read().split("$$$$\n")
        with open(os.path.join(sd_dir, name.replace(".sdf", "_first3.sdf")), "w") as d:
            d.write("$$$$\n".join(records[:3]) + "$$$$\n")
    seeds = {"rdkit_v2000": Chem.MolToMolBlock(lig[0]),
             "rdkit_v3000": Chem.MolToMolBlock(lig[0], forceV3000=True)}
    tmp_mol = os.path.join(data, "seed_tmp.mol")
    with open(tmp_mol, "w") as f:
        f.write(seeds["rdkit_v2000"])
    for tag, opts in (("obabel_v2000", []), ("obabel_v3000", ["-x3"])):
        out = os.path.join(data, "seed_ob.mol")
        obabel(tmp_mol, out, *opts)
        seeds[tag] = open(out).read()
        os.remove(out)
    os.remove(tmp_mol)
    for tag, text in seeds.items():
        with open(os.path.join(mol_dir, tag + ".mol"), "w") as f:
            f.write(text)
        with open(os.path.join(ctab_dir, tag + ".ctab"), "w") as f:
            f.write("".join(text.splitlines(True)[3:]))
    print(len(lig), "ligands,", len(sm), "small molecules")


main()
