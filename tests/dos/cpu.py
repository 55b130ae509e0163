"""The emulated PC that the DOS tests run programs on, instruction by
instruction, as an 8086, a 286 or a 386 would.

Unicorn emulates the instructions, with the DOS and BIOS services the program
calls provided here; Capstone decodes every instruction before it runs, and
one that the chosen processor lacks stops the run as a failure, since the real
processor would have run something else. Unicorn is a 386 or later: for the
8086 and the 286 it is told what they store for FLAGS bits 12-15 on PUSHF
(always set, always clear).
"""

import capstone
import capstone.x86 as x86
import unicorn
import unicorn.x86_const as reg

SEGMENT = 0x1000  # where the program's PSP starts, as DOS would place it
KEYS = [0x256B, 0x1071]  # k and q, scan code and character, typed ahead
STEP_LIMIT = 100_000  # far more than the program needs; only a loop reaches it

FLAG_TF, FLAG_IF, FLAG_DF = 0x0100, 0x0200, 0x0400
# FLAGS at the entry as a careless loader might leave them, interrupts off
# and the direction flag set: the program must set them as it needs them.
ENTRY_FLAGS = 0x0002 | FLAG_DF

# Opcodes the 80186 added and the 286 kept: PUSHA, POPA, BOUND, PUSH and IMUL
# with an immediate, INS and OUTS, shifts by an immediate, ENTER and LEAVE.
OPCODES_186 = {0x60, 0x61, 0x62, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0xC0, 0xC1, 0xC8, 0xC9}
# Two-byte opcodes the 286 has: its system instructions and LOADALL.
OPCODES_286_0F = {0x00, 0x01, 0x02, 0x03, 0x05, 0x06}
# Opcodes no processor here runs as the program would mean: ARPL (invalid in
# real mode), SALC and ICEBP (undocumented) and the coprocessor's.
OPCODES_NEVER = {0x63, 0xD6, 0xF1} | set(range(0xD8, 0xE0))
PREFIXES_386 = {0x64, 0x65, 0x66, 0x67}  # FS, GS, operand and address size

PROCESSORS = ["8086", "286", "386"]

_decoder = capstone.Cs(capstone.CS_ARCH_X86, capstone.CS_MODE_16)
_decoder.detail = True
_decoded = {}  # (offset, bytes) -> (oldest processor, text), or None if undecodable


def first_processor(insn):
    """The oldest of the three that runs insn as decoded, or None."""
    if any(p in PREFIXES_386 for p in insn.prefix):
        return "386"
    op = insn.opcode
    if op[0] == 0x0F:
        return "286" if op[1] in OPCODES_286_0F else "386"
    if op[0] in OPCODES_NEVER:
        return None
    if op[0] in OPCODES_186:
        return "286"
    return "8086"


def decode(offset, code):
    """The oldest processor for the instruction at the start of code, its
    text and whether it is PUSHF; None if Capstone cannot decode it."""
    key = (offset, code)
    if key not in _decoded:
        insn = next(_decoder.disasm(code, offset), None)
        _decoded[key] = None if insn is None else (
            first_processor(insn), f"{insn.mnemonic} {insn.op_str}".strip(), insn.id == x86.X86_INS_PUSHF)
    return _decoded[key]


class Machine:
    """One run of a .COM program. Subclasses may override displayed(), which
    sees each DOS function 09h call as it is made."""

    def __init__(self, processor, program):
        self.processor = processor
        self.stdout = bytearray()
        self.stderr = bytearray()
        self.modes = []  # video modes set, each with the bytes written before it
        self.keys = list(KEYS)
        self.written_before_key = None  # bytes on standard output when a key was taken
        self.displays = 0  # DOS function 09h calls so far
        self.code = None  # the return code, once the program has ended
        self.failures = []
        self.fix_pushed_flags = False
        self.steps = 0

        self.uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_16)
        self.uc.mem_map(0, 0x100000)
        base = SEGMENT * 16
        psp = bytearray(0x100)
        psp[0:2] = b"\xCD\x20"  # INT 20h, where a RET from the program lands
        psp[2:4] = (0xA000).to_bytes(2, "little")  # first segment past the memory
        psp[0x80:0x82] = b"\x00\x0D"  # an empty command tail
        self.uc.mem_write(base, bytes(psp) + program)
        self.uc.mem_write(base + 0xFFFE, b"\x00\x00")  # DOS pushes a 0 for that RET
        for r in (reg.UC_X86_REG_CS, reg.UC_X86_REG_DS, reg.UC_X86_REG_ES, reg.UC_X86_REG_SS):
            self.uc.reg_write(r, SEGMENT)
        self.uc.reg_write(reg.UC_X86_REG_SP, 0xFFFE)
        self.uc.reg_write(reg.UC_X86_REG_IP, 0x100)
        self.uc.reg_write(reg.UC_X86_REG_EFLAGS, ENTRY_FLAGS)

        self.uc.hook_add(unicorn.UC_HOOK_CODE, self.before_instruction)
        self.uc.hook_add(unicorn.UC_HOOK_INTR, self.interrupt)

    def fail(self, message):
        self.failures.append(message)
        self.uc.emu_stop()

    def word(self, name):
        return self.uc.reg_read(getattr(reg, "UC_X86_REG_" + name))

    def read(self, offset, n):
        """n bytes of the program's segment from offset."""
        return bytes(self.uc.mem_read(SEGMENT * 16 + offset, n))

    def write(self, offset, data):
        self.uc.mem_write(SEGMENT * 16 + offset, bytes(data))

    def displayed(self, n, offset):
        """DOS function 09h is called for the n-th time (from 1), on the text
        at offset."""

    def before_instruction(self, uc, address, size, _):
        self.steps += 1
        if self.fix_pushed_flags:
            self.fix_pushed_flags = False
            self.model_pushed_flags()
        offset = address - SEGMENT * 16
        code = bytes(uc.mem_read(address, max(size, 1)))
        decoded = decode(offset, code)
        where = f"{offset:04X}h"
        if decoded is None:
            return self.fail(f"undecodable bytes at {where}: {code.hex(' ')}")
        first, text, pushf = decoded
        if first is None or PROCESSORS.index(first) > PROCESSORS.index(self.processor):
            return self.fail(f"not an instruction of the {self.processor} at {where}: {code.hex(' ')} ({text})")
        self.fix_pushed_flags = pushf

    def model_pushed_flags(self):
        """What the 8086 and the 286 store for FLAGS bits 12-15 on PUSHF."""
        if self.processor == "386":
            return
        sp = self.word("SP")
        flags = int.from_bytes(self.read(sp, 2), "little")
        flags = flags | 0xF000 if self.processor == "8086" else flags & 0x0FFF
        self.write(sp, flags.to_bytes(2, "little"))

    def interrupt(self, uc, vector, _):
        ah, al = self.word("AH"), self.word("AL")
        flags = self.word("EFLAGS")
        service = f"INT {vector:02X}h function {ah:02X}h"
        if not flags & FLAG_IF or flags & (FLAG_TF | FLAG_DF):
            self.failures.append(f"{service} called with FLAGS {flags:04X}h: interrupts off, trap or direction on")
        if vector == 0x10 and ah == 0x00:
            self.modes.append((al, len(self.stdout)))
        elif vector == 0x16 and ah == 0x00:
            if not self.keys:
                return self.fail("waits for a key with none left: a real PC would wait for ever")
            uc.reg_write(reg.UC_X86_REG_AX, self.keys.pop(0))
            self.written_before_key = len(self.stdout)
        elif vector == 0x21 and ah == 0x09:
            dx = self.word("DX")
            self.displays += 1
            self.displayed(self.displays, dx)
            text = self.read(dx, 0x10000 - dx)
            if b"$" not in text:
                return self.fail("function 09h on a text with no '$'")
            self.stdout += text[: text.index(b"$")]
        elif vector == 0x21 and ah == 0x40:
            handle, n = self.word("BX"), self.word("CX")
            data = self.read(self.word("DX"), n)
            if handle not in (1, 2):
                return self.fail(f"function 40h on handle {handle}")
            (self.stdout if handle == 1 else self.stderr).extend(data)
            uc.reg_write(reg.UC_X86_REG_AX, n)
            uc.reg_write(reg.UC_X86_REG_EFLAGS, self.word("EFLAGS") & ~1)  # CF clear: written
        elif vector == 0x21 and ah == 0x4C:
            self.code = al
            uc.emu_stop()
        else:
            self.fail(f"{service}: a service this program has no business calling")

    def run(self):
        try:
            self.uc.emu_start(SEGMENT * 16 + 0x100, 0, count=STEP_LIMIT)
        except unicorn.UcError as error:
            self.failures.append(f"the emulator stopped: {error}")
        if self.code is None and not self.failures:
            self.failures.append(f"still running after {self.steps} instructions")
        return self.failures
