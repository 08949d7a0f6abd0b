import { describe, expect, it } from 'vitest';
import { gerarSlug, iniciais, nomeProprio, normalizarBusca, primeiraMaiuscula, soDigitos, termoDeBusca } from './texto';
import { cpfValido } from './cpf';

describe('soDigitos', () => {
  it.each([
    ['(11) 98765-4321', '11987654321'],
    ['12.345.678/0001-90', '12345678000190'],
    ['abc', ''],
    [null, ''],
  ])('%j → %j', (e, s) => expect(soDigitos(e)).toBe(s));
});

describe('gerarSlug', () => {
  it.each([
    ['Assistência São José!', 'assistencia-sao-jose'],
    ['Assistência São José', 'assistencia-sao-jose'],
    ['!!', ''],
    ['  Cell  &  Cia  ', 'cell-cia'],
    ['ÇÃO 24h', 'cao-24h'],
    ['a'.repeat(50), 'a'.repeat(40)],
  ])('%j → %j', (e, s) => expect(gerarSlug(e)).toBe(s));
});

describe('normalizarBusca and primeiraMaiuscula', () => {
  it.each([
    ['João Ávila', 'joao avila'],
    ['TELA QUEBRADA', 'tela quebrada'],
    ['', ''],
  ])('normalizarBusca(%j) → %j', (e, s) => expect(normalizarBusca(e)).toBe(s));
  it.each([
    ['orçamento', 'Orçamento'],
    ['é agora', 'É agora'],
    ['', ''],
  ])('primeiraMaiuscula(%j) → %j', (e, s) => expect(primeiraMaiuscula(e)).toBe(s));
});

describe('iniciais', () => {
  it.each([
    ['maria da silva', 'MS'],
    ['Ana', 'A'],
    ['  josé   álvares  ', 'JÁ'],
    ['', '?'],
    ['   ', '?'],
    [null, '?'],
  ])('%j → %j', (e, s) => expect(iniciais(e)).toBe(s));
});

describe('nomeProprio', () => {
  it.each([
    ['JOÃO DA SILVA', 'João da Silva'],
    ['joão da silva', 'João da Silva'],
    ['  maria   dos  santos  ', 'Maria dos Santos'],
    ['de souza', 'De Souza'],
    ["ana d'ávila", "Ana D'Ávila"],
    ['ana maria-clara', 'Ana Maria-Clara'],
    ['LUDWIG VAN BEETHOVEN', 'Ludwig van Beethoven'],
    ['pedro e paulo', 'Pedro e Paulo'],
    ['ÍCARO ÉDSON', 'Ícaro Édson'],
    ['1a turma', '1a Turma'],
    ['', ''],
  ])('%j → %j', (e, s) => expect(nomeProprio(e)).toBe(s));
});

describe('cpfValido', () => {
  it.each([
    ['529.982.247-25', true],
    ['52998224725', true],
    ['111.444.777-35', true],
    ['529.982.247-24', false],
    ['529.982.247-15', false],
    ['111.111.111-11', false],
    ['00000000000', false],
    ['5299822472', false],
    ['529982247250', false],
    ['', false],
    [null, false],
  ])('%j → %j', (e, s) => expect(cpfValido(e)).toBe(s));
});

describe('termoDeBusca', () => {
  it.each([
    ['', null],
    ['a', null],
    [' a ', null],
    ['a,', null],
    [' (%) ', null],
    ['\\b', null],
    ['te', 'te'],
    ['  capa  ', 'capa'],
    [' (11) ', '11'],
    ['a\\b', 'a b'],
    ['  tela (a10), 50%\\ ', 'tela  a10   50'],
  ])('%j → %j', (texto, termo) => expect(termoDeBusca(texto)).toBe(termo));
});
