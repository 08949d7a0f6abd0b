import { useCallback, useEffect, useRef, useState } from 'react';
import { Plus } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarMoeda } from '../../core/formatacao';
import { useTelaLarga } from '../../core/useTelaLarga';
import { INFO_TIPO_ITEM, TIPOS_ITEM } from '../../core/vocabulario';
import { listarItens, mudarSituacaoItem, type FiltroItens, type FiltroTipo } from '../api/itens';
import { lerListaDeCompras } from '../api/movimentos';
import { Cartao } from '../componentes/Cartao';
import { DialogoEstoque, type ItemEstoque } from '../componentes/DialogoEstoque';
import { DialogoItem } from '../componentes/DialogoItem';
import { ItensEstoque } from '../componentes/ItensEstoque';
import { ListaCompras } from '../componentes/ListaCompras';
import { Alerta, Botao, CampoBusca, CampoMarcar } from '../kit';
import { MARCAS_ESTOQUE } from '../marcas';
import type { LinhaCompra } from '../regras/compras';
import { reaisDe } from '../../core/formatacao';
import { resumoEstoque } from '../regras/estoque';
import type { ItemLido } from '../regras/item';
import { useListaFiltrada } from './useListaFiltrada';

/** "/pecas": the items in stock, their summary, what to buy, and the dialogs that change them. */
export function EstoqueTela() {
  const larga = useTelaLarga();
  const rolagem = useRef<HTMLDivElement>(null);
  const [filtro, setFiltro] = useState<FiltroItens>({ busca: '', tipo: 'todos', inativos: false });
  const { linhas: itens, carregou, erro, setErro, recarregar } = useListaFiltrada(filtro, listarItens, MARCAS_ESTOQUE);
  const [compras, setCompras] = useState<LinhaCompra[]>([]);
  const [editando, setEditando] = useState<'nova' | ItemLido | null>(null);
  const [noEstoque, setNoEstoque] = useState<ItemEstoque | null>(null);

  useEffect(() => {
    lerListaDeCompras().then(setCompras, () => setCompras([]));
  }, []);

  const onEstoque = useCallback((i: ItemLido) => setNoEstoque({ id: i.id, nome: i.nome, estoque: i.estoque, custo: i.custo }), []);
  const onEditar = useCallback((i: ItemLido) => setEditando(i), []);
  const onSituacao = useCallback(
    (i: ItemLido) => {
      mudarSituacaoItem(i.id, !i.ativo).then(recarregar, (e: unknown) => setErro(traduzirErro(e)));
    },
    [recarregar, setErro],
  );

  function abrirDaLista(pecaId: string) {
    const item = itens.find((i) => i.id === pecaId);
    if (item) onEstoque(item);
  }

  const resumo = resumoEstoque(itens);
  const muda = (mudanca: Partial<FiltroItens>) => setFiltro((f) => ({ ...f, ...mudanca }));

  return (
    <div ref={rolagem} className="flex h-full min-h-0 flex-col gap-3 overflow-y-auto p-4">
      <header className="flex flex-wrap items-center gap-2">
        <h1 className="mr-auto text-xl font-semibold text-texto">Estoque</h1>
        <CampoBusca
          aria-label="Buscar no estoque"
          placeholder="Buscar por nome ou código"
          value={filtro.busca}
          onChange={(e) => muda({ busca: e.target.value })}
          className="w-80"
          rotuloLimpar="Limpar busca"
          onLimpar={() => muda({ busca: '' })}
        />
        <Botao variante="primario" onClick={() => setEditando('nova')}>
          <Plus size={16} /> Novo item
        </Botao>
      </header>

      <div className="flex flex-wrap items-center gap-4">
        <div role="group" aria-label="Tipo" className="flex rounded-md border border-borda-forte">
          {(['todos', ...TIPOS_ITEM] as const).map((t: FiltroTipo) => (
            <button
              key={t}
              type="button"
              aria-pressed={filtro.tipo === t}
              onClick={() => muda({ tipo: t })}
              className={`h-9 px-3 text-sm cursor-pointer ${filtro.tipo === t ? 'bg-acento-fraco font-medium text-acento-forte' : 'text-texto-fraco'}`}
            >
              {t === 'todos' ? 'Tudo' : INFO_TIPO_ITEM[t].plural}
            </button>
          ))}
        </div>
        <CampoMarcar rotulo="Mostrar inativos" checked={filtro.inativos} onChange={(e) => muda({ inativos: e.target.checked })} />
      </div>

      {erro && <Alerta tom="erro">{erro}</Alerta>}

      <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
        <Cartao titulo="Valor em estoque" valor={formatarMoeda(reaisDe(resumo.valor))} dica="Pelo custo, não pelo preço de venda" />
        <Cartao titulo="Abaixo do mínimo" valor={resumo.abaixo} alerta={resumo.abaixo > 0} />
        <Cartao titulo="Itens ativos" valor={resumo.ativos} />
      </div>

      <ListaCompras linhas={compras} larga={larga} onAbrir={abrirDaLista} />

      {itens.length === 0 ? (
        !carregou ? (
          <p className="py-10 text-center text-texto-fraco">Carregando…</p>
        ) : filtro.busca !== '' ? (
          <p className="py-10 text-center text-texto-fraco">Nada com esse nome ou código.</p>
        ) : (
          <div className="flex flex-col items-center gap-3 py-10 text-texto-fraco">
            <p>Nenhum item cadastrado ainda.</p>
            <Botao variante="primario" onClick={() => setEditando('nova')}>
              Cadastrar o primeiro
            </Botao>
          </div>
        )
      ) : (
        <ItensEstoque itens={itens} larga={larga} rolagem={rolagem} onEstoque={onEstoque} onEditar={onEditar} onSituacao={onSituacao} />
      )}

      {editando && (
        <DialogoItem
          alvo={editando}
          onFechar={() => setEditando(null)}
          onSalvo={() => {
            setEditando(null);
            recarregar();
          }}
        />
      )}
      {noEstoque && <DialogoEstoque key={noEstoque.id} item={noEstoque} onFechar={() => setNoEstoque(null)} onRegistrado={recarregar} />}
    </div>
  );
}
