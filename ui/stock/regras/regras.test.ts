import { describe, expect, it } from 'vitest';
import { faltaQuantidade, mensagemContagem, mensagemEntrada, previaContagem } from './contagem';
import { filtrarAbaixoDoMinimo, linhaMargem, margem, resumoEstoque, tomSaldo } from './estoque';
import { linhaExtrato, type Movimento } from './extrato';
import { tituloCompras, totalCompras } from './compras';
import { formItem, registroItem } from './item';

describe('balance badge', () => {
  it.each([
    [0, 0, 'erro'],
    [-2, 5, 'erro'],
    [3, 3, 'alerta'],
    [1, 5, 'alerta'],
    [4, 3, 'neutro'],
  ] as const)('%i with minimum %i → %s', (estoque, minimo, tom) => expect(tomSaldo(estoque, minimo)).toBe(tom));
});

describe('margin', () => {
  it.each([
    [4, 19.9, '398%'],
    ['4.00', '19.90', '398%'],
    [10, 15, '50%'],
    [10, 8, '-20%'],
    [0, 10, '—'],
    [10, 0, '—'],
    [null, 'abc', '—'],
    [0.03, 1000, '3.333.233%'],
  ])('cost %j, price %j → %s', (custo, preco, texto) => expect(margem(custo, preco)).toBe(texto));

  it('the dialog line names the money per unit, and is absent without both values', () => {
    expect(linhaMargem(4, 19.9)).toBe('Margem de 398% — R$\u00a015,90 por unidade.');
    expect(linhaMargem(0, 19.9)).toBeNull();
  });
});

describe('summary cards', () => {
  const linha = (estoque: number, estoque_minimo: number, custo: unknown, ativo = true) => ({ estoque, estoque_minimo, custo, ativo });
  it('adds value at cost over active rows; a negative balance adds nothing; at the minimum counts as low', () => {
    expect(
      resumoEstoque([linha(3, 1, '0.10'), linha(3, 1, 0.2), linha(-4, 0, 50), linha(0, 0, 9), linha(2, 2, 1.5), linha(100, 0, 99, false)]),
    ).toEqual({ valor: 30 + 60 + 300, abaixo: 3, ativos: 5 });
  });
});

describe('low stock for the dashboard', () => {
  it('keeps rows at or under the minimum, lowest first, equal balances in arrival order', () => {
    const l = (id: string, estoque: number, estoque_minimo: number) => ({ id, nome: id, sku: null, estoque, estoque_minimo });
    const lista = filtrarAbaixoDoMinimo([l('a', 2, 2), l('b', 5, 1), l('c', -1, 0), l('d', 2, 4), l('e', 0, 0)]);
    expect(lista.map((r) => r.id)).toEqual(['c', 'e', 'a', 'd']);
    expect(lista[0]).toEqual({ id: 'c', nome: 'c', sku: null, estoque: -1, estoqueMinimo: 0 });
  });
});

describe('count preview and messages', () => {
  it.each([
    ['', 3, null],
    ['3', 3, null],
    ['0', 3, { diferenca: -3, valor: '-3', tom: 'alerta', fim: '— está faltando produto.' }],
    ['9', 7, { diferenca: 2, valor: '+2', tom: 'neutro', fim: '— tem mais do que o sistema sabia.' }],
    ['0', -2, { diferenca: 2, valor: '+2', tom: 'neutro', fim: '— tem mais do que o sistema sabia.' }],
  ])('count %j on %i', (contado, saldo, previa) => expect(previaContagem(contado, saldo)).toEqual(previa));

  it.each([
    [mensagemEntrada(1), '1 unidade em estoque.'],
    [mensagemEntrada(2), '2 unidades em estoque.'],
    [mensagemContagem(0), 'A contagem bateu com o sistema; nada mudou.'],
    [mensagemContagem(-3), 'Diferença de -3 registrada.'],
    [mensagemContagem(4), 'Diferença de +4 registrada.'],
    [faltaQuantidade('entrada', ''), 'Informe quantas unidades chegaram.'],
    [faltaQuantidade('entrada', '0'), 'Informe quantas unidades chegaram.'],
    [faltaQuantidade('entrada', '1'), null],
    [faltaQuantidade('conferir', ''), 'Informe quantas unidades você contou.'],
    [faltaQuantidade('conferir', '0'), null],
  ])('%j', (texto, esperado) => expect(texto).toBe(esperado));
});

describe('statement line', () => {
  const m = (mudanca: Partial<Movimento>): Movimento => ({
    id: '1',
    tipo: 'entrada',
    quantidade: 5,
    custo_unit: '12.50',
    fornecedor: null,
    observacao: null,
    criado_em: '2025-03-05T14:30:00',
    ...mudanca,
  });
  const quando = '05/03/2025 às 14:30';
  it.each([
    [m({ fornecedor: 'Distribuidora' }), { quantidade: '+5', entrou: true, descricao: 'Entrada · Distribuidora', direita: `R$\u00a012,50 · ${quando}` }],
    [m({ custo_unit: null }), { quantidade: '+5', entrou: true, descricao: 'Entrada', direita: quando }],
    [m({ tipo: 'perda', quantidade: -3, custo_unit: null, observacao: 'caiu' }), { quantidade: '-3', entrou: false, descricao: 'Perda', observacao: 'caiu', direita: quando }],
    [m({ tipo: 'ajuste', quantidade: 2, custo_unit: '9' }), { quantidade: '+2', entrou: true, descricao: 'Acerto de inventário', direita: quando }],
    [m({ tipo: 'venda', quantidade: -1, custo_unit: null }), { quantidade: '-1', entrou: false, descricao: 'Venda no balcão', direita: quando }],
  ])('%#', (mov, linha) => expect(linhaExtrato(mov)).toEqual({ observacao: null, ...linha }));
});

describe('shopping list header', () => {
  it.each([
    [1, '1 item precisa de reposição'],
    [3, '3 itens precisam de reposição'],
  ])('%i', (n, texto) => expect(tituloCompras(n)).toBe(texto));

  it('totals cost × suggestion in cents', () => {
    const l = (custo: unknown, sugestao: number) => ({ peca_id: 'x', nome: 'x', estoque: 0, saida_30d: 0, sugestao, custo });
    expect(totalCompras([l('0.10', 3), l(0.2, 3), l(null, 5), l('19.90', 2)])).toBe(30 + 60 + 0 + 3980);
  });
});

describe('item record', () => {
  const base = { ...formItem(null), nome: ' Tela A10 ', sku: '  ', custo: '4,00', preco: '19,90' };
  it('trims, empties the code to null, reads money and never carries the balance', () => {
    expect(registroItem({ ...base, estoque: '7', minimo: '' })).toEqual({
      registro: { nome: 'Tela A10', sku: null, tipo: 'peca', estoque_minimo: 0, custo: 4, preco: 19.9 },
    });
  });
  it.each([[' a '], ['']])('a name of %j stops', (nome) => expect(registroItem({ ...base, nome })).toEqual({ erro: 'Informe o nome do item' }));
  it('edit mode starts from the row, money masked and empty when 0', () => {
    const row = { id: '1', nome: 'Cabo', sku: null, tipo: 'produto', estoque: -2, estoque_minimo: 3, custo: '0', preco: '1234.5', ativo: true };
    expect(formItem(row)).toEqual({ tipo: 'produto', nome: 'Cabo', sku: '', estoque: '-2', minimo: '3', custo: '', preco: '1.234,50' });
  });
});
