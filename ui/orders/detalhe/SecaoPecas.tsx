import { useId, useRef, useState, type FormEvent } from 'react';
import { Trash2 } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarMoeda, paraNumero } from '../../core/formatacao';
import { buscarPecas, type PecaCatalogo } from '../api/catalogo';
import type { PecaOrdem } from '../api/detalhe';
import { lancarPeca, removerPeca } from '../api/linhasOrdem';
import { Botao, Campo, CampoBusca } from '../kit';
import { lerQuantidade } from '../regras/valores';
import { useBuscaCatalogo } from './useBuscaCatalogo';

interface Props {
  ordemId: string;
  linhas: PecaOrdem[];
  onErro: (texto: string) => void;
  onMudou: () => Promise<void>;
}

const centavos = (reais: unknown) => Math.round(paraNumero(reais) * 100);

/** "Peças": parts taken from stock; the backend prices each line and moves the stock. Key = order id. */
export function SecaoPecas({ ordemId, linhas, onErro, onMudou }: Props) {
  const [busca, setBusca] = useState('');
  const catalogo = useBuscaCatalogo(buscarPecas, busca);
  const [escolhida, setEscolhida] = useState<PecaCatalogo | null>(null);
  const [quantidade, setQuantidade] = useState('1');
  const [lancando, setLancando] = useState(false);
  // Kept from the first press until success or an edit, so a press after a lost answer adds nothing twice.
  const idLancamento = useRef<string | null>(null);
  const idSeletor = useId();

  // The choice stays listed while the search shows other parts; its stock figure follows each read.
  const atual = escolhida ? (catalogo.itens.find((p) => p.id === escolhida.id) ?? escolhida) : null;
  const opcoes = atual && !catalogo.itens.some((p) => p.id === atual.id) ? [atual, ...catalogo.itens] : catalogo.itens;
  const lida = lerQuantidade(quantidade);
  const aviso =
    atual && 'quantidade' in lida && lida.quantidade > atual.estoque
      ? `O estoque de ${atual.nome} tem ${atual.estoque} unidade(s); lançar ${lida.quantidade} deixa o saldo negativo.`
      : null;

  function editar(mudanca: () => void) {
    idLancamento.current = null;
    mudanca();
  }

  async function lancar(e: FormEvent) {
    e.preventDefault();
    if (!atual) return onErro('Escolha a peça');
    if ('erro' in lida) return onErro(lida.erro);
    setLancando(true);
    try {
      idLancamento.current ??= crypto.randomUUID();
      await lancarPeca({ id: idLancamento.current, ordemId, pecaId: atual.id, quantidade: lida.quantidade });
      idLancamento.current = null;
      setEscolhida(null);
      setQuantidade('1');
      catalogo.recarregar();
      await onMudou();
    } catch (erro) {
      onErro(traduzirErro(erro));
    } finally {
      setLancando(false);
    }
  }

  async function remover(id: string) {
    try {
      await removerPeca(id);
      catalogo.recarregar();
      await onMudou();
    } catch (erro) {
      onErro(traduzirErro(erro));
    }
  }

  const total = linhas.reduce((soma, l) => soma + centavos(l.preco_unit) * l.quantidade, 0) / 100;
  const catalogoVazio = catalogo.lido && catalogo.itens.length === 0 && catalogo.termo === '' && !atual;

  return (
    <div className="flex flex-col gap-3 text-sm">
      {linhas.length === 0 ? (
        <p className="text-texto-fraco">Nenhuma peça lançada.</p>
      ) : (
        <ul className="flex flex-col divide-y divide-borda">
          {linhas.map((l) => (
            <li key={l.id} className="flex items-center gap-2 py-1.5">
              <span className="min-w-0 flex-1">
                {l.peca ? (
                  <>
                    {l.peca.nome} {l.peca.sku && <span className="text-texto-apagado">{l.peca.sku}</span>}
                  </>
                ) : (
                  'Peça removida do catálogo'
                )}
              </span>
              <span className="text-texto-fraco tabular-nums">{`${l.quantidade} × ${formatarMoeda(l.preco_unit)}`}</span>
              <span className="w-24 text-right tabular-nums">{formatarMoeda((centavos(l.preco_unit) * l.quantidade) / 100)}</span>
              <Botao
                variante="fantasma"
                tamanho="sm"
                title="Remover e devolver ao estoque"
                aria-label={`Remover ${l.peca?.nome ?? 'peça'}`}
                onClick={() => void remover(l.id)}
              >
                <Trash2 size={14} />
              </Botao>
            </li>
          ))}
        </ul>
      )}
      <p className="flex justify-between font-medium">
        <span>Total em peças</span>
        <span className="tabular-nums">{formatarMoeda(total)}</span>
      </p>
      {catalogoVazio ? (
        <p className="text-texto-fraco">Nenhuma peça no catálogo da loja. O cadastro fica na seção Peças, no menu lateral.</p>
      ) : (
        <form className="flex flex-col gap-2" onSubmit={(e) => void lancar(e)}>
          <CampoBusca
            aria-label="Buscar peça"
            placeholder="Buscar peça pelo nome"
            value={busca}
            onChange={(e) => setBusca(e.target.value)}
            rotuloLimpar="Limpar busca de peça"
            onLimpar={() => setBusca('')}
          />
          <div className="flex flex-wrap items-end gap-2">
            <div className="flex min-w-48 flex-1 flex-col gap-1">
              <label htmlFor={idSeletor} className="text-sm font-medium">
                Peça
              </label>
              <select
                id={idSeletor}
                value={atual?.id ?? ''}
                onChange={(e) => editar(() => setEscolhida(opcoes.find((p) => p.id === e.target.value) ?? null))}
                className="h-9 w-full rounded-md border border-borda-forte bg-superficie px-2 text-sm"
              >
                <option value="">Escolha…</option>
                {opcoes.map((p) => (
                  <option key={p.id} value={p.id}>
                    {`${p.nome} — ${formatarMoeda(p.preco)} (${p.estoque} em estoque)`}
                  </option>
                ))}
              </select>
            </div>
            <Campo
              rotulo="Qtd."
              className="w-20"
              inputMode="numeric"
              value={quantidade}
              onChange={(e) => editar(() => setQuantidade(e.target.value))}
            />
            <Botao type="submit" disabled={!atual || lancando}>
              Lançar
            </Botao>
          </div>
          {catalogo.lido && catalogo.itens.length === 0 && catalogo.termo !== '' && (
            <p className="text-texto-fraco">{`Nenhuma peça ativa com “${catalogo.termo}” no nome.`}</p>
          )}
          {aviso && <p className="text-alerta">{aviso}</p>}
        </form>
      )}
    </div>
  );
}
