import { describe, expect, it } from 'vitest';
import { nomeDoArquivo } from './arquivo';
import { lerCsv, textoDoArquivo } from './lerCsv';
import { dinheiro, montarCsv, type Celula } from './montarCsv';

describe('lerCsv', () => {
  it.each([
    ['mark, CR LF and semicolons', '\uFEFFNome;Telefone\r\nAna;11988887777\r\n', ['nome', 'telefone'], [{ nome: 'Ana', telefone: '11988887777' }]],
    ['lone CR', 'nome;tel\rAna;1\rBia;2', ['nome', 'tel'], [{ nome: 'Ana', tel: '1' }, { nome: 'Bia', tel: '2' }]],
    ['commas outnumber semicolons', 'Nome,Celular,CPF\nAna,119,1', ['nome', 'celular', 'cpf'], [{ nome: 'Ana', celular: '119', cpf: '1' }]],
    ['as many commas as semicolons: semicolon', 'a,b;c\n1,2;3', ['a,b', 'c'], [{ 'a,b': '1,2', c: '3' }]],
    ['tabs win only when more than either', 'a\tb\tc;d\n1\t2\t3;4', ['a', 'b', 'c;d'], [{ a: '1', b: '2', 'c;d': '3;4' }]],
    ['no separator: one column', 'Nome\nAna', ['nome'], [{ nome: 'Ana' }]],
    ['quoted separator and doubled quotes', 'n;o\n"Silva; Ana";"diz ""oi"""', ['n', 'o'], [{ n: 'Silva; Ana', o: 'diz "oi"' }]],
    ['a quoted field spans lines', 'n;o\nAna;"linha 1\r\nlinha 2"\nBia;x', ['n', 'o'], [{ n: 'Ana', o: 'linha 1\nlinha 2' }, { n: 'Bia', o: 'x' }]],
    ['blank lines anywhere are skipped', '\n  \nn;t\nAna;1\n   \n\nBia;2\n', ['n', 't'], [{ n: 'Ana', t: '1' }, { n: 'Bia', t: '2' }]],
    ['fields trimmed; missing is empty; extra ignored', 'n;t\n  Ana  \nBia;2;3', ['n', 't'], [{ n: 'Ana', t: '' }, { n: 'Bia', t: '2' }]],
    ['headers normalised; the later duplicate wins', ' Razão Social ;TELEFONE;telefone\nX;1;2', ['razao social', 'telefone', 'telefone'], [{ 'razao social': 'X', telefone: '2' }]],
    ['header only', 'nome;telefone\n', ['nome', 'telefone'], []],
    ['nothing', '\uFEFF\r\n \r\n', [], []],
  ])('%s', (_caso, texto, colunas, linhas) => {
    expect(lerCsv(texto)).toEqual({ colunas, linhas });
  });

  it('reads a file that is not UTF-8 as Windows-1252, and UTF-8 as UTF-8', () => {
    // "João;Açaí" as Excel's plain CSV writes it.
    const windows1252 = new Uint8Array([0x4a, 0x6f, 0xe3, 0x6f, 0x3b, 0x41, 0xe7, 0x61, 0xed]);
    expect(textoDoArquivo(windows1252)).toBe('João;Açaí');
    expect(lerCsv(textoDoArquivo(new TextEncoder().encode('\uFEFFJoão;Açaí\nx;y'))).colunas).toEqual(['joao', 'acai']);
  });
});

describe('montarCsv', () => {
  const linha = (...celulas: Celula[]) => montarCsv(['T'], [celulas]).slice('\uFEFFT\r\n'.length);

  it('starts with the mark, CR LF between rows and none after the last', () => {
    expect(montarCsv(['A', 'B'], [['1', 2], [null, undefined]])).toBe('\uFEFFA;B\r\n1;2\r\n;');
  });

  it.each<[string, Celula[], string]>([
    ['bare text, commas and blanks', ['Ana, Bia', 'x y'], 'Ana, Bia;x y'],
    ['semicolon quoted', ['a;b'], '"a;b"'],
    ['quote doubled', ['o "Zé"'], '"o ""Zé"""'],
    ['line break kept inside quotes', ['linha 1\nlinha 2', 'a\r\nb'], '"linha 1\nlinha 2";"a\r\nb"'],
    ['formula-like text gets a quote in front', ['=1+1', '+55', '-x', '@soma', '\tx'], "'=1+1;'+55;'-x;'@soma;'\tx"],
    ['carriage return first: quote in front, then quoted', ['\rx'], `"'\rx"`],
    ['whole numbers bare, negative too', [42, -3, 0], '42;-3;0'],
    ['money: two decimals, comma, no thousands, negative bare', [dinheiro(1234.5), dinheiro('-50'), dinheiro(0.1 + 0.2)], '1234,50;-50,00;0,30'],
    ['money absent or unreadable is 0,00', [dinheiro(null), dinheiro('abc'), dinheiro(undefined)], '0,00;0,00;0,00'],
    ['a dash for a missing date stays bare', ['—'], '—'],
  ])('%s', (_caso, celulas, esperado) => {
    expect(linha(...celulas)).toBe(esperado);
  });
});

describe('nomeDoArquivo', () => {
  it('uses the local date, also late in the evening', () => {
    // 23:30 in São Paulo is already the next day in UTC.
    expect(nomeDoArquivo('clientes', undefined, new Date(2026, 0, 31, 23, 30))).toBe('clientes-2026-01-31.csv');
    expect(nomeDoArquivo('estoque', 'txt', new Date(2026, 8, 5, 0, 5))).toBe('estoque-2026-09-05.txt');
  });
});
