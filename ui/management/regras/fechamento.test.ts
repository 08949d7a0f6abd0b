import { describe, expect, it } from 'vitest';
import { relatorioFechamento } from './fechamento';
import { lerResumo } from './resumo';

const periodo = { de: new Date(2025, 2, 1), ate: new Date(2025, 3, 1), rotulo: 'Este mês' };
const hoje = new Date(2025, 2, 20);

describe('relatorioFechamento', () => {
  it('escapes every value, the store contact parts one by one', () => {
    const html = relatorioFechamento(
      { nome: 'A & B <Cel> "Top"', cnpj: '12<3', telefone: '11988887777', endereco: 'Rua <b>' },
      periodo,
      lerResumo({ servicos: [{ nome: 'Tela <OLED>', quantas: 2, valor: 300 }] }),
      hoje,
    );
    expect(html).toContain('<title>Fechamento Este mês — A &amp; B &lt;Cel&gt; &quot;Top&quot;</title>');
    expect(html).toContain('CNPJ 12&lt;3');
    expect(html).toContain('(11) 98888-7777 · Rua &lt;b&gt;');
    expect(html).toContain('Tela &lt;OLED&gt;');
    expect(html).not.toMatch(/<(b|Cel|OLED)>/);
  });

  it('prints absent values as nothing, an empty list as "Nada no período.", and the period to its last day', () => {
    const html = relatorioFechamento(null, periodo, lerResumo({}), hoje);
    expect(html).toContain('<h1>Loja</h1>');
    expect(html).not.toContain('CNPJ');
    expect(html.match(/Nada no período\./g)).toHaveLength(2);
    expect(html).toContain('01/03/2025 a 31/03/2025');
    expect(html).toContain('Emitido em 20/03/2025');
  });

  it('shows one day at both ends', () => {
    const html = relatorioFechamento(null, { de: new Date(2025, 0, 31), ate: new Date(2025, 1, 1), rotulo: 'Personalizado' }, lerResumo({}), hoje);
    expect(html).toContain('31/01/2025 a 31/01/2025');
  });

  it.each([
    ['no products, one technician', { tecnicos: [{ nome: 'Rui' }] }, false, false],
    ['products and two technicians', { produtos: [{ nome: 'Capa', quantas: 1 }], tecnicos: [{ nome: 'Rui' }, { nome: 'Eva' }] }, true, true],
  ])('optional sections: %s', (_, bruto, comProdutos, comTecnicos) => {
    const html = relatorioFechamento(null, periodo, lerResumo(bruto), hoje);
    expect(html.includes('Produtos mais vendidos no balcão')).toBe(comProdutos);
    expect(html.includes('Por técnico')).toBe(comTecnicos);
  });
});
